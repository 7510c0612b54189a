#pragma once
#include <QPixmap>
#include <QWidget>
#include "forms/WindowControls.h"

class QGraphicsOpacityEffect;
class QTimer;

// The splash inside the frame while the program starts: two pictures fade in one after the other
// while the dealer's zone-1 rates and mark-up are read.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    QLabel* Picture2 = nullptr; // the surface the user sees
    QLabel* Picture1 = nullptr; // hidden: holds the picture being faded in
    QLabel* Picture3 = nullptr; // the new picture, faded in over Picture2
    QLabel* Image1 = nullptr;   // hidden: first splash picture
    QLabel* Image2 = nullptr;   // hidden: second splash picture

    // Which picture the next fade shows: false the first, true the second.
    bool nextIsSecond() const { return m_toggle; }
    bool fading() const;
    // Fades still to come (the running one included).
    int pendingFades() const { return m_pending; }

    // Milliseconds between two steps of a fade.
    static constexpr int StepMs = 40;

public slots:
    // Places and shows the splash in the frame, starts both fades, reads the dealer's rates.
    // False when the rates could not be read (the reason was shown).
    bool Form_Load();
    // Fades the next picture in and flips the toggle.
    void DisplayPix();
    // Reveals picture on dest in passes + 1 steps; clearDest empties dest first.
    void FadeInEffect(QLabel* dest, const QPixmap& picture, int passes, bool clearDest);
    // One step of the running fade (the timer's work).
    void fadeStep();
    // Zone-1 rates and the mark-up from the dealer record. False when reading failed.
    bool GetDealerServiceRates();
    // Closes the splash once its fades are done (at once when none runs).
    void unloadWhenDone();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void startNextFade();

    bool m_toggle = false;
    int m_pending = 0;
    int m_step = 0;
    int m_passes = 6;
    bool m_unloadWhenDone = false;
    QPixmap m_fading;
    QLabel* m_dest = nullptr;
    QTimer* m_timer = nullptr;
    QGraphicsOpacityEffect* m_effect = nullptr;
};
