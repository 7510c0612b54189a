#pragma once
#include <QImage>
#include <QObject>
#include <QString>

class QLabel;
class QTimer;

// The start window's forks: raised and lowered a strip at a time on a timer, in the picture box
// that shows them. The position is "UP" or "DOWN".
class ForkAnimation : public QObject
{
    Q_OBJECT
public:
    // Shows the picture (the forks down) in the box.
    ForkAnimation(QLabel* box, const QImage& picture, QObject* parent = nullptr);

    // Starts the forks "UP" or "DOWN"; nothing while they move or when they are there already.
    void move(const QString& direction);
    bool moving() const;
    QString position() const { return m_position; }
    // One step (the timer's work).
    void step();

private:
    QLabel* m_box;
    QImage m_picture; // as drawn: the forks down
    QImage m_work;    // what the animation moves
    QTimer* m_timer;
    QString m_position = QStringLiteral("DOWN");
    int m_n = 0;
    bool m_goingUp = false;
};
