#pragma once
#include "TxDocument.h"

#include <QWidget>

class QTextEdit;

// The editor's ruler: inches over the text, and the tab stops of the paragraph the cursor is in
// ("L" left, "C" centred, "D" decimal). A click on the ruler sets a left stop there for the
// chosen paragraphs; a right click takes the nearest stop away.
class TxRuler : public QWidget
{
    Q_OBJECT
public:
    explicit TxRuler(QTextEdit* editor, QWidget* parent = nullptr);

    QList<TxDocument::TabStop> shownStops() const { return m_stops; }
    // Where the text begins on the ruler, in pixels.
    int textLeft() const;

    QSize sizeHint() const override;

public slots:
    void refresh();
    void addStop(int twips);
    void removeStopNear(int twips);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void setStops(const QList<TxDocument::TabStop>& stops);
    int twipsAt(int x) const;

    QTextEdit* m_editor;
    QList<TxDocument::TabStop> m_stops;
};
