#pragma once
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QWidget>

namespace platform {
class PageCanvas;
}

// A picture of the print services: a raster image (a captured window, a bitmap file) or a picture
// file, which prints as the file itself (an SVG stays vectors on paper).
class XwPicture
{
public:
    XwPicture() = default;
    explicit XwPicture(const QImage& image);
    // A picture file (PNG, BMP, JPEG, SVG) read from disk or the program's resources; a null
    // picture when it cannot be read.
    static XwPicture fromFile(const QString& path);

    bool isNull() const;
    bool isVector() const { return m_vector; }
    // Its own size: pixels of a raster picture, the declared size of an SVG.
    QSizeF size() const { return m_size; }
    QImage image() const { return m_image; }
    // The file it was read from; empty for a captured image.
    QString file() const { return m_file; }

    // The picture drawn into a pixmap of that size, for showing it in a picture box.
    QPixmap render(const QSize& size) const;
    // Paints the picture scaled into the rectangle (twips). False when the canvas failed.
    bool drawOn(platform::PageCanvas& canvas, double x, double y, double width, double height) const;

private:
    QImage m_image;
    QString m_file;
    QSizeF m_size;
    bool m_vector = false;
};

// A picture box: shows its picture scaled to its size and keeps it for printing.
class PictureBox : public QLabel
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);
    XwPicture picture() const { return m_picture; }
    void setPicture(const XwPicture& picture);
    // Cls: no picture any more.
    void clearPicture() { setPicture(XwPicture()); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    XwPicture m_picture;
};

// The hidden window of the picture and page-printing services: it holds the dealer's logo, the last
// captured window image and the stamp printed across proposal pages, and captures and prints
// windows. It loads on first use (frmLogo::get()) and stays until unloaded; it is shown only while
// a proposal page prints its logo.
class frmLogo : public QWidget
{
    Q_OBJECT
public:
    // The loaded window, loading it (centred on the screen, hidden, with the dealer's logo) on
    // first use.
    static frmLogo& get();
    static bool isLoaded();
    // Closes and destroys the window; the next get() loads it again.
    static void unload();

    PictureBox* picLogo = nullptr;  // the dealer logo
    PictureBox* Picture1 = nullptr; // the last captured window image
    PictureBox* Picture2 = nullptr; // the current stamp picture; hidden

    // The built-in pictures.
    static QString defaultLogoFile();  // ":/pictures/DefaultLogo.svg"
    static QString defaultStampFile(); // the stamp holder's picture before any stamp was loaded
    // The picture of a stamp text ("Duplicate", "Approved", "Shop Order", "Parts Order", exact
    // letter case); empty for any other text.
    static QString stampFile(const QString& stampText);
    // The dealer's own logo in the program folder: CorpLogo.bmp, else CorpLogo.png, else
    // CorpLogo.svg, names matched without regard to letter case; empty when there is none.
    static QString endUserLogoFile();

    // Captures, in pixels from the window's top left corner. client: only the window's own area;
    // otherwise with its frame and caption (an MDI child's subwindow, a top-level window's frame
    // as the screen shows it). A null image when nothing could be captured.
    static QImage CaptureWindow(QWidget* window, bool client, int left, int top, int width, int height);
    static QImage CaptureForm(QWidget* window);
    static QImage CaptureClient(QWidget* window);
    // The program's active window, with its frame.
    static QImage CaptureActiveWindow();
    static QImage CaptureScreen();

    // Shows the print dialog (copies 1; its choice becomes the printer's set-up), turns the page
    // to landscape for a picture wider than tall, and paints the picture at 0,0 as large as the
    // page allows, keeping its proportions. Leaves the document open. False when the dialog was
    // cancelled (nothing printed, nothing said) or the picture is null.
    bool PrintPictureToFitPage(platform::PageCanvas& printer, const XwPicture& picture);
    // Captures the window, prints it fitted to a page of the application's printer and ends the
    // document. A failure is shown ("Printer Error").
    void PrintCapturedForm(QWidget* window);
    // Prints the logo at 960,240 twips, 1468 x 1337 twips, showing this window meanwhile. On a
    // printer failure asks to retry; false when the person gave up (the window stays shown).
    bool PrintLogoToPage(platform::PageCanvas& printer, const XwPicture& picture);
    // Prints the stamp of the text across the page of the application's printer (2800,5000 twips,
    // 5800 x 8700 twips). Another text prints the stamp picture held from before.
    void PrintDiagonalText(const QString& stampText);
    // Puts the dealer's own logo into picLogo when there is one; else the default logo stays.
    void LoadEndUserLogo();

    // Twips of the printed logo and stamp.
    static constexpr double LogoX = 960, LogoY = 240, LogoWidth = 1468, LogoHeight = 1337;
    static constexpr double StampX = 2800, StampY = 5000, StampWidth = 5800, StampHeight = 8700;
    // The number a printer failure is reported with.
    static constexpr int PrinterErrorNumber = 482;

private:
    frmLogo();
    void Form_Load();
    static QPointer<frmLogo>& instance();
};
