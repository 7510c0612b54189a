/*
 * Raises and lowers the forks by shifting a horizontal strip of the image one pixel per row, up to
 * eight rows on each 10 ms timer tick. move() sets the direction and the starting row m_n, then
 * starts the timer. step() copies the strip one row over and stops once m_n leaves 1..224.
 * Lowering ends by restoring the untouched picture, so no leftover drawing remains.
 */
#include "ForkAnimation.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

namespace {

constexpr int kForkStrip = 180;  // height of the moving part of the fork picture
constexpr int kForkTravel = 224; // pixels the forks rise
constexpr int kForkRowsPerStep = 8;

} // namespace

ForkAnimation::ForkAnimation(QLabel* box, const QImage& picture, QObject* parent)
    : QObject(parent), m_box(box), m_picture(picture), m_work(picture), m_timer(new QTimer(this))
{
    m_box->setPixmap(QPixmap::fromImage(m_work));
    m_timer->setInterval(10);
    connect(m_timer, &QTimer::timeout, this, &ForkAnimation::step);
}

bool ForkAnimation::moving() const
{
    return m_timer->isActive();
}

void ForkAnimation::move(const QString& direction)
{
    if (moving())
        return;
    if (direction == QLatin1String("UP") && m_position == QLatin1String("DOWN")) {
        m_goingUp = true;
        // 224 rows at 8 per tick: the rise takes 28 ticks.
        m_n = kForkTravel;
        m_position = "UP";
    } else if (direction == QLatin1String("DOWN") && m_position == QLatin1String("UP")) {
        m_goingUp = false;
        m_n = 1;
        m_position = "DOWN";
    } else {
        return;
    }
    m_timer->start();
}

void ForkAnimation::step()
{
    const int w = m_work.width();
    QPainter p(&m_work);
    for (int k = 0; k < kForkRowsPerStep; ++k) {
        if (m_goingUp ? m_n < 1 : m_n > kForkTravel)
            break;
        // The strip of the forks moves one pixel per step, as it always did.
        const int n = m_n;
        // Going up, the strip just below row n is drawn one row higher; going down, the strip at n
        // is drawn one row lower. The row it uncovers keeps its old pixels.
        const QRect from(0, m_goingUp ? n + 1 : n, w, kForkStrip);
        const QImage strip = m_work.copy(from);
        p.drawImage(QPoint(0, m_goingUp ? n : n + 1), strip);
        m_n += m_goingUp ? -1 : 1;
    }
    p.end();
    const bool done = m_goingUp ? m_n < 1 : m_n > kForkTravel;
    if (done) {
        m_timer->stop();
        if (!m_goingUp)
            m_work = m_picture;
    }
    m_box->setPixmap(QPixmap::fromImage(m_work));
}
