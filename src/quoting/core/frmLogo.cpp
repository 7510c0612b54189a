/*
 * Loads pictures, captures windows and prints them. XwPicture holds either a raster image or an
 * SVG file path with its natural size; render fits it into a pixmap, and drawOn sends it to a
 * PageCanvas. PictureBox re-renders its picture whenever it is resized. frmLogo is one lazily
 * created window reached through get(); it holds the logo, a scratch box for captured forms and a
 * hidden stamp box. The printing methods use these boxes to print a captured form scaled to the
 * page, the logo at a fixed place (retrying on error), and a stamp.
 */
#include "frmLogo.h"

#include "platform/Twips.h"
#include "XwWindows.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/PageCanvas.h"
#include "platform/PrintDialog.h"

#include <QApplication>
#include <QFileInfo>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>

using platform::PageCanvas;

// ---- XwPicture ---------------------------------------------------------------------------------

XwPicture::XwPicture(const QImage& image)
    : m_image(image)
    , m_size(image.size())
{
}

// The test ignores case, so "Logo.SVGZ" also counts as vector.
static bool isSvgFile(const QString& path)
{
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)
           || path.endsWith(QLatin1String(".svgz"), Qt::CaseInsensitive);
}

// Returns a null picture for an empty path, a path that is not a file, an invalid SVG or an
// unreadable image. SVGs are not rasterised: the path is kept, and the size comes from the default
// size or, failing that, the view box.
XwPicture XwPicture::fromFile(const QString& path)
{
    XwPicture picture;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return picture;
    if (isSvgFile(path)) {
        QSvgRenderer renderer(path);
        if (!renderer.isValid())
            return picture;
        QSizeF size = renderer.defaultSize();
        if (size.isEmpty())
            size = renderer.viewBoxF().size();
        picture.m_vector = true;
        picture.m_size = size;
        picture.m_file = path;
        return picture;
    }
    const QImage image(path);
    if (image.isNull())
        return picture;
    picture.m_image = image;
    picture.m_size = image.size();
    picture.m_file = path;
    return picture;
}

bool XwPicture::isNull() const
{
    // A vector picture is null only when it has no file; a raster one, when its image is null.
    return m_vector ? m_file.isEmpty() : m_image.isNull();
}

QPixmap XwPicture::render(const QSize& size) const
{
    // At least 1×1, so a zero size still gives a usable transparent pixmap.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    if (isNull() || m_size.isEmpty())
        return pixmap;
    // Whole picture, proportions kept, centred in the box.
    const QSizeF fitted = m_size.scaled(QSizeF(pixmap.size()), Qt::KeepAspectRatio);
    // A 200×100 picture in a 100×100 box fits to 100×50, placed at (0, 25).
    const QRectF target(QPointF((pixmap.width() - fitted.width()) / 2, (pixmap.height() - fitted.height()) / 2),
                        fitted);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (m_vector) {
        QSvgRenderer renderer(m_file);
        renderer.render(&painter, target);
    } else {
        painter.drawImage(target, m_image);
    }
    return pixmap;
}

bool XwPicture::drawOn(PageCanvas& canvas, double x, double y, double width, double height) const
{
    // Any picture loaded from a file, raster or not, prints by path; only pictures built from a
    // QImage, such as captures, use drawImage.
    if (!m_file.isEmpty())
        return canvas.drawPicture(m_file, x, y, width, height);
    // A null image makes the canvas report the failure like any other.
    return canvas.drawImage(m_image, x, y, width, height);
}

// ---- PictureBox --------------------------------------------------------------------------------

PictureBox::PictureBox(QWidget* parent)
    : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
}

void PictureBox::setPicture(const XwPicture& picture)
{
    m_picture = picture;
    refresh();
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // Refreshes after the base resize so the pixmap is rendered at the new size.
    refresh();
}

void PictureBox::refresh()
{
    if (m_picture.isNull())
        clear();
    else
        setPixmap(m_picture.render(size()));
}

// ---- frmLogo -----------------------------------------------------------------------------------

QPointer<frmLogo>& frmLogo::instance()
{
    // The QPointer becomes null once the window is deleted, whether by close (WA_DeleteOnClose) or
    // by unload, so the next get() creates a new window.
    static QPointer<frmLogo> window;
    return window;
}

frmLogo& frmLogo::get()
{
    QPointer<frmLogo>& window = instance();
    if (!window) {
        window = new frmLogo;
        // Form_Load runs only when the window is created, not on every get().
        window->Form_Load();
    }
    return *window;
}

bool frmLogo::isLoaded()
{
    return !instance().isNull();
}

void frmLogo::unload()
{
    if (frmLogo* window = instance().data())
        delete window;
}

frmLogo::frmLogo()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName("frmLogo");
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Twips::size(4230, 3855));

    picLogo = new PictureBox(this);
    picLogo->setObjectName("picLogo");
    // The logo box covers the whole client area at the size just set.
    picLogo->setGeometry(rect());
    picLogo->setPicture(XwPicture::fromFile(defaultLogoFile()));

    Picture1 = new PictureBox(this);
    Picture1->setObjectName("Picture1");
    // Out of the logo's way in the bottom right corner.
    const QSize scratch = Twips::size(1215, 495);
    Picture1->setGeometry(QRect(QPoint(width() - scratch.width(), height() - scratch.height()), scratch));

    Picture2 = new PictureBox(this);
    Picture2->setObjectName("Picture2");
    Picture2->setGeometry(QRect(QPoint(0, 0), Twips::size(2610, 3810)));
    Picture2->setPicture(XwPicture::fromFile(defaultStampFile()));
    Picture2->hide();
}

void frmLogo::Form_Load()
{
    // Centres on the full geometry of the primary screen; with no screen, the position stays as it
    // is.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
    // Runs after the default logo is set, so a valid end-user logo replaces it.
    LoadEndUserLogo();
}

QString frmLogo::defaultLogoFile()
{
    return QStringLiteral(":/pictures/DefaultLogo.svg");
}

QString frmLogo::defaultStampFile()
{
    return QStringLiteral(":/pictures/BlankStamp.svg");
}

// Unknown text returns an empty path; PrintDiagonalText then keeps the stamp Picture2 already
// holds.
QString frmLogo::stampFile(const QString& stampText)
{
    if (stampText == QLatin1String("Duplicate"))
        return QStringLiteral(":/pictures/Duplicte.svg");
    if (stampText == QLatin1String("Approved"))
        return QStringLiteral(":/pictures/Approvd.svg");
    if (stampText == QLatin1String("Shop Order"))
        return QStringLiteral(":/pictures/ShpOrdr.svg");
    if (stampText == QLatin1String("Parts Order"))
        return QStringLiteral(":/pictures/PrtsOrdr.svg");
    return {};
}

QString frmLogo::endUserLogoFile()
{
    // Bitmaps first, as before; a vector logo stands where a metafile once did.
    for (const char* name : {"CorpLogo.bmp", "CorpLogo.png", "CorpLogo.svg"}) {
        const QString found = platform::findFileNoCase(platform::programFolder(), QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    return {};
}

void frmLogo::LoadEndUserLogo()
{
    const QString file = endUserLogoFile();
    if (file.isEmpty())
        return;
    const XwPicture logo = XwPicture::fromFile(file);
    // An unreadable file leaves the default logo, which at least prints.
    if (!logo.isNull())
        picLogo->setPicture(logo);
}

// ---- Capture -----------------------------------------------------------------------------------

QImage frmLogo::CaptureWindow(QWidget* window, bool client, int left, int top, int width, int height)
{
    // A null or empty request gives a null image.
    if (!window || width <= 0 || height <= 0)
        return {};
    const QRect part(left, top, width, height);
    // With client, only the widget's own area is grabbed, with the rectangle taken relative to the
    // widget.
    if (client)
        return window->grab(part).toImage();
    // An MDI child's frame and caption belong to its subwindow, which paints them itself.
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(window))
        return sub->grab(part).toImage();
    if (window->isWindow() && window->isVisible()) {
        // A top-level window's frame is the window manager's: only the screen has it.
        if (QScreen* screen = window->screen()) {
            const QRect frame = window->frameGeometry();
            // Converts the frame-relative rectangle into coordinates on this screen: frame
            // position plus the offset, minus the screen origin.
            const QPixmap shot = screen->grabWindow(0, frame.x() + left - screen->geometry().x(),
                                                    frame.y() + top - screen->geometry().y(), width, height);
            if (!shot.isNull())
                return shot.toImage();
        }
    }
    // Where the screen cannot be read (no display), the window draws itself without its frame.
    return window->grab(part).toImage();
}

// Gives the same three cases as CaptureWindow, so CaptureForm's rectangle covers the part that
// each case grabs.
static QSize outerSize(QWidget* window)
{
    if (QMdiSubWindow* sub = XwWindows::subWindowOf(window))
        return sub->size();
    if (window->isWindow() && window->isVisible())
        return window->frameGeometry().size();
    return window->size();
}

QImage frmLogo::CaptureForm(QWidget* window)
{
    if (!window)
        return {};
    const QSize size = outerSize(window);
    return CaptureWindow(window, false, 0, 0, size.width(), size.height());
}

QImage frmLogo::CaptureClient(QWidget* window)
{
    if (!window)
        return {};
    return CaptureWindow(window, true, 0, 0, window->width(), window->height());
}

QImage frmLogo::CaptureActiveWindow()
{
    // With no active window, CaptureForm gets null and returns an empty image.
    return CaptureForm(QApplication::activeWindow());
}

QImage frmLogo::CaptureScreen()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return screen->grabWindow(0).toImage();
}

// ---- Printing ----------------------------------------------------------------------------------

bool frmLogo::PrintPictureToFitPage(PageCanvas& printer, const XwPicture& picture)
{
    platform::PrintSetup setup = printer.printSetup();
    // Copies is forced to one before the dialog; cancelling it returns false with nothing drawn.
    setup.copies = 1;
    if (!platform::printDialog().run(setup))
        return false;
    printer.setPrintSetup(setup);
    if (picture.isNull() || picture.size().isEmpty()) {
        picture.drawOn(printer, 0, 0, 0, 0); // the canvas records why nothing printed
        return false;
    }
    const QSizeF own = picture.size();
    // Wider than tall prints landscape; a square picture prints portrait.
    printer.setOrientation(own.height() < own.width() ? platform::Orientation::Landscape
                                                      : platform::Orientation::Portrait);
    const double pictureRatio = own.width() / own.height();
    const double pageWidth = printer.scaleWidth();
    const double pageHeight = printer.scaleHeight();
    const double pageRatio = pageWidth / pageHeight;
    double width = 0;
    double height = 0;
    // A 400×300 picture (ratio 1.33) on an 8000×10000 page (ratio 0.8) is width-bound: 8000 wide
    // and 6000 high, drawn from the top-left corner.
    if (pictureRatio >= pageRatio) {
        width = pageWidth;
        height = pageWidth / pictureRatio;
    } else {
        height = pageHeight;
        width = pageHeight * pictureRatio;
    }
    return picture.drawOn(printer, 0, 0, width, height);
}

void frmLogo::PrintCapturedForm(QWidget* window)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    Picture1->clearPicture();
    // The capture is kept in the scratch box and read back through its picture for printing.
    Picture1->setPicture(XwPicture(CaptureForm(window)));
    PageCanvas& printer = platform::printer();
    PrintPictureToFitPage(printer, Picture1->picture());
    // endDoc keeps the reason of a failure until the next document.
    const bool sent = printer.endDoc();
    QApplication::restoreOverrideCursor();
    if (!sent)
        platform::msgBox(QStringLiteral("Error %1 %2\nwhile trying to print form image")
                             .arg(PrinterErrorNumber)
                             .arg(printer.errorString()),
                         platform::Buttons::Ok, platform::Icon::Information, QStringLiteral("Printer Error"));
}

bool frmLogo::PrintLogoToPage(PageCanvas& printer, const XwPicture& picture)
{
    show();
    raise();
    repaint();
    for (;;) {
        // The loop repeats until the draw succeeds with no printer error, or until the user
        // answers anything but OK. clearError comes before each retry, so an old error cannot fail
        // the next attempt.
        if (picture.drawOn(printer, LogoX, LogoY, LogoWidth, LogoHeight) && !printer.hasError()) {
            hide();
            return true;
        }
        const platform::Answer answer = platform::msgBox(
            QStringLiteral("Error Printing Service Proposal Page\n"
                           "Check that the printer is online and has paper\n"
                           "Click OK to Retry, Cancel to quit"),
            platform::Buttons::OkCancel, platform::Icon::Information, QStringLiteral("Printing Error"));
        if (answer != platform::Answer::Ok)
            return false;
        printer.clearError();
    }
}

void frmLogo::PrintDiagonalText(const QString& stampText)
{
    // The scratch box is hidden while the stamp box is shown, and both are restored after the
    // stamp is drawn.
    Picture1->hide();
    Picture2->show();
    const QString file = stampFile(stampText);
    if (!file.isEmpty())
        Picture2->setPicture(XwPicture::fromFile(file));
    // Draws whatever Picture2 holds: the new stamp, or for unknown text the previous stamp or the
    // blank default.
    Picture2->picture().drawOn(platform::printer(), StampX, StampY, StampWidth, StampHeight);
    Picture2->hide();
    Picture1->show();
}
