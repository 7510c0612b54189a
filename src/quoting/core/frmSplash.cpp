/*
 * Shows the splash window centred in the main frame, fades two SVG pictures in turn onto its
 * surface, and reads the dealer's service rates. Fades are counted in m_pending: each DisplayPix
 * adds one, and a timer raises an overlay's opacity step by step. When a fade finishes, its
 * picture is copied to the surface and the next counted fade starts. unloadWhenDone unloads the
 * splash at once when no fade is running or pending, and otherwise after the last fade ends. A
 * click on the surface counts one more fade.
 */
#include "frmSplash.h"
#include "Pictures.h"
#include "StartStore.h"

#include "platform/Twips.h"
#include "XwSupprt.h"
#include "XwWindows.h"
#include "forms/DbErrorBox.h"
#include "Xwdeclr.h"
#include "db/DbError.h"
#include "db/DlrDataTable.h"
#include "db/Sql.h"
#include "frmXwMDI.h"
#include "platform/MessageBoxes.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>
#include <cmath>

// The splash's surface, and the background its pictures are drawn on.
static const QColor kBackground(0x00, 0xFF, 0xFF);

frmSplash::frmSplash(QWidget* parent)
    : QWidget(parent)
{
    setObjectName("frmSplash");
    setProperty("xwFrameless", true);
    const QSize surface = Twips::size(5580, 2490);

    auto label = [this](const char* name, const QSize& size) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        l->setGeometry(QRect(QPoint(0, 0), size));
        return l;
    };
    // Picture2 is the visible surface. Picture1 holds the picture being faded in, and Picture3 is
    // the overlay that fades over the surface.
    Picture2 = label("Picture2", surface);
    Picture2->setAutoFillBackground(true);
    QPalette pal = Picture2->palette();
    pal.setColor(QPalette::Window, kBackground);
    Picture2->setPalette(pal);
    Picture2->installEventFilter(this);
    Picture1 = label("Picture1", surface);
    Picture1->hide();
    Picture3 = label("Picture3", surface);
    Picture3->hide();
    // A click meant for the visible picture goes through the one fading in over it.
    Picture3->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A picture drawn from its SVG takes 10-15 ms; at the sizes of Pictures::startup() the build
    // has drawn them already. The first is taken here, the second when its fade first shows it.
    Image1 = label("Image1", Twips::size(5550, 2490));
    Image1->setPixmap(Pictures::draw(":/images/splash1.svg", Image1->size(), kBackground));
    Image1->hide();
    Image2 = label("Image2", surface);
    Image2->hide();

    // Picture3's opacity effect is what the timer raises on each step.
    m_effect = new QGraphicsOpacityEffect(Picture3);
    m_effect->setOpacity(0);
    Picture3->setGraphicsEffect(m_effect);
    m_timer = new QTimer(this);
    m_timer->setInterval(StepMs);
    connect(m_timer, &QTimer::timeout, this, &frmSplash::fadeStep);
    resize(Twips::size(5700, 2600));
}

bool frmSplash::fading() const
{
    return m_timer->isActive();
}

bool frmSplash::Form_Load()
{
    setCursor(Qt::WaitCursor);
    QWidget* frame = frmXwMDI::instance();
    // The window is centred in twips, truncated: a frame 9000 twips wide gives (9000 - 5700) / 2 =
    // 1650. A frame narrower than the splash gives a negative offset.
    const QRect place = frame ? Twips::rect(std::trunc((Twips::fromPixelsX(frame->frameGeometry().width()) - 5700) / 2),
                                            std::trunc((Twips::fromPixelsY(frame->frameGeometry().height()) - 2600) / 2),
                                            5700, 2600)
                              : Twips::rect(0, 0, 5700, 2600);
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(this)) {
        // The start window loads while the pictures still fade in: the splash stays in front.
        sub->setWindowFlag(Qt::WindowStaysOnTopHint);
        sub->setGeometry(place);
        sub->show();
    } else {
        setGeometry(place);
    }
    show();
    // The first call starts fading in splash1 at once; the second is counted and fades in splash2
    // after it.
    DisplayPix();
    DisplayPix();
    // The result of the rates read is what Form_Load returns.
    const bool ok = GetDealerServiceRates();
    unsetCursor();
    return ok;
}

void frmSplash::DisplayPix()
{
    ++m_pending;
    if (!fading())
        startNextFade();
}

void frmSplash::startNextFade()
{
    if (m_pending <= 0)
        return;
    // The pictures alternate Image1, Image2, Image1 and so on. Image2 is drawn only the first time
    // it is needed.
    QLabel* image = m_toggle ? Image2 : Image1;
    if (image->pixmap().isNull())
        image->setPixmap(Pictures::draw(image == Image1 ? ":/images/splash1.svg" : ":/images/splash2.svg", image->size(),
                                        kBackground));
    Picture1->setPixmap(image->pixmap());
    Picture3->raise();
    m_toggle = !m_toggle;
    FadeInEffect(Picture2, Picture1->pixmap(), 6, false);
}

void frmSplash::FadeInEffect(QLabel* dest, const QPixmap& picture, int passes, bool clearDest)
{
    if (clearDest)
        dest->clear();
    m_dest = dest;
    m_fading = picture;
    // With 6 passes the opacity rises through 1/7, 2/7 and so on up to 6/7; the seventh tick sets
    // it to 1 and ends the fade.
    m_passes = qMax(0, passes);
    m_step = 0;
    Picture3->setGeometry(dest->geometry());
    Picture3->setPixmap(picture);
    m_effect->setOpacity(0);
    Picture3->show();
    m_timer->start();
}

void frmSplash::fadeStep()
{
    // A tick with no destination only stops the timer.
    if (!m_dest) {
        m_timer->stop();
        return;
    }
    ++m_step;
    m_effect->setOpacity(qMin(1.0, double(m_step) / double(m_passes + 1)));
    if (m_step <= m_passes)
        return;
    // The faded picture becomes the visible surface's own.
    m_timer->stop();
    m_dest->setPixmap(m_fading);
    Picture3->hide();
    m_dest = nullptr;
    --m_pending;
    if (m_pending > 0)
        startNextFade();
    else if (m_unloadWhenDone)
        XwWindows::unload(XwWindows::Window::frmSplash);
}

bool frmSplash::GetDealerServiceRates()
{
    // The defaults are set before reading, so a missing record or a null column leaves a factor of
    // 1 or a rate of 0. PriceFactor is only reset here.
    Xwdeclr::PriceFactor = 1;
    Xwdeclr::MarkUpFactor = 1;
    Xwdeclr::ZoneLaborRate = 0;
    Xwdeclr::ZoneTravelRate = 0;
    Xwdeclr::ZoneTransportRate = 0;
    namespace d = db::dlrdata;
    try {
        const QSqlDatabase conn = Xwdeclr::DbConnection();
        const db::RecordSet rs = StartStore::dealerRates(conn);
        if (rs.isEmpty()) {
            platform::msgBox("Couldn't find Dealer Record");
            // A missing dealer record still returns true, and loading goes on with the defaults.
            return true;
        }
        auto take = [&rs](const QString& column, double& into) {
            const QVariant v = rs.value(column);
            if (!v.isNull())
                into = v.toDouble();
        };
        take(d::ServRate(1), Xwdeclr::ZoneLaborRate);
        take(d::TrvlRate(1), Xwdeclr::ZoneTravelRate);
        take(d::TransRate(1), Xwdeclr::ZoneTransportRate);
        take(d::MARK_UP_FACTOR, Xwdeclr::MarkUpFactor);
        return true;
    } catch (const db::DbError& e) {
        platform::msgBox("The dealer's rates could not be read.\n\n" + forms::dbErrorText(e, forms::DbErrorForm::NumberDashDescription),
                         platform::Buttons::Ok, platform::Icon::Critical);
        return false;
    }
}

void frmSplash::unloadWhenDone()
{
    // When nothing is fading or pending, the splash unloads now; otherwise fadeStep unloads it
    // after the last fade.
    if (!fading() && m_pending <= 0) {
        XwWindows::unload(XwWindows::Window::frmSplash);
        return;
    }
    m_unloadWhenDone = true;
}

bool frmSplash::eventFilter(QObject* watched, QEvent* event)
{
    // A press on the surface adds one more fade; the event still goes on to the base filter.
    if (watched == Picture2 && event->type() == QEvent::MouseButtonPress)
        DisplayPix();
    return QWidget::eventFilter(watched, event);
}

void frmSplash::mouseDoubleClickEvent(QMouseEvent* event)
{
    XwSupprt::OfferScreenPrint(this, event);
}
