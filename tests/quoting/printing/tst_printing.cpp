// Window capture, screen print and the page pieces: logo, stamps, tagged boxes and grids.
#include "TestMain.h"
#include "MessageBoxChecks.h"
#include "PdfText.h"

#include "platform/Twips.h"
#include "XwSettings.h"
#include "XwSupprt.h"
#include "fakes/ScopedFakes.h"
#include "frmLogo.h"
#include "platform/Folders.h"
#include "platform/PrinterCanvas.h"
#include "platform/ProgramTitle.h"
#include "platform/Settings.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

using platform::CanvasRecord;
using Kind = platform::CanvasRecord::Kind;

namespace {

using pdftext::run;
using pdftext::Word;

// Reads the words of a PDF file with their positions; the tests compare each word's xMin and yMin
// with positions worked out through paperPoints.
QList<Word> pdfWords(const QString& pdf)
{
    return pdftext::words(pdf);
}

// Returns a pointer into the given list, so the list must outlive it; the tests treat a null
// result as "not on the page".
const Word* findWord(const QList<Word>& words, const QString& text)
{
    return pdftext::find(words, text);
}

// The PDF page is the paper with a quarter inch (18 points) margin round the printable area.
double paperPoints(double twips)
{
    // Twenty twips make one point, so 1000 twips from the printable edge land at 18 + 50 = 68
    // points on the PDF page.
    return 18 + twips / 20.0;
}

// A window with boxes at fixed pixel positions: two tagged "Header", one tagged otherwise.
struct TaggedWindow
{
    // The boxes are children of this window, so the raw pointers stay valid for as long as the
    // struct lives.
    QWidget window;
    QLineEdit* name = nullptr;
    QLineEdit* phone = nullptr;
    QLineEdit* other = nullptr;
    QPlainTextEdit* address = nullptr;

    // The creation order (name, other, address, phone) is the window's child order, which the
    // tagged-controls test expects the printing to follow.
    TaggedWindow()
    {
        window.resize(600, 400);
        name = box<QLineEdit>(QRect(20, 30, 200, 24), "Header", "Acme Lifts");
        other = box<QLineEdit>(QRect(20, 70, 200, 24), "Other", "Hidden Value");
        // The address box is passed an empty text because box() sets text only on line edits; its
        // three lines are set on the next line instead.
        address = box<QPlainTextEdit>(QRect(300, 30, 240, 90), "Header", QString());
        address->setPlainText("Line One\nLine Two\nLine Three");
        phone = box<QLineEdit>(QRect(20, 110, 120, 24), "Header", "(555) 123-4567");
    }

    // Makes a child of the window at the given pixel geometry and tags it through
    // XwSupprt::TagProperty; only QLineEdit gets the text here, since QPlainTextEdit is filled
    // with setPlainText.
    template <class Box>
    Box* box(const QRect& geometry, const char* tag, const QString& text)
    {
        auto* b = new Box(&window);
        b->setGeometry(geometry);
        b->setProperty(XwSupprt::TagProperty, QString::fromLatin1(tag));
        if constexpr (std::is_same_v<Box, QLineEdit>)
            b->setText(text);
        return b;
    }
};

// A picture of that size in pixels, for the fit-to-page rule.
QImage picture(int width, int height)
{
    // A solid dark-blue RGB32 image, so a saved logo or a printed picture has known pixels and a
    // known size.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    return image;
}

} // namespace

// Test fixture whose temporary folder serves as both the program and the data folder, and receives
// every PDF the tests write.
class tst_printing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A null value deletes the key instead of saving an empty string, so the "missing" row tests a
    // truly absent setting.
    void setScreenPrint(const QString& value)
    {
        if (value.isNull())
            platform::deleteSetting(XwSettings::App, "Settings", "ScreenPrint");
        else
            XwSettings::save(XwSettings::ScreenPrint, value);
    }

private slots:
    // The program title is what the screen-print box is expected to show as its title.
    void initTestCase()
    {
        platform::setProgramTitle("Xwplus");
    }

    // Runs before each test: it clears both settings sections so one row's settings cannot leak
    // into the next, then points the folders at the temporary folder.
    void init()
    {
        platform::deleteSetting(XwSettings::App, "Settings");
        platform::deleteSetting(XwSettings::App, "options");
        platform::setProgramFolder(m_dir.path());
        platform::setDataFolder(m_dir.path());
    }

    // Unloads the frmLogo singleton so each test's frmLogo::get() starts afresh, and clears the
    // folders that init set.
    void cleanup()
    {
        frmLogo::unload();
        platform::setProgramFolder({});
        platform::setDataFolder({});
    }

    // Only the exact lowercase word "enabled" offers the print; a capital letter or a trailing
    // blank turns it off, as the rows show.
    void screenPrintOffer_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("offered");
        QTest::newRow("missing") << QString() << false;
        QTest::newRow("disabled") << "disabled" << false;
        QTest::newRow("capital E") << "Enabled" << false;
        QTest::newRow("trailing blank") << "enabled " << false;
        QTest::newRow("enabled") << "enabled" << true;
    }

    // The call is made twice: answering No must show exactly one box and print nothing, and
    // answering Yes must print the window once at its own size through one print dialog.
    void screenPrintOffer()
    {
        QFETCH(QString, setting);
        QFETCH(bool, offered);
        fakes::ScopedFakes fakes;
        setScreenPrint(setting);
        QWidget window;
        window.resize(300, 200);

        // The answer is queued before the call, because the fake box returns it as soon as the box
        // is shown.
        fakes.messages.answer(platform::Answer::No);
        XwSupprt::OfferScreenPrint(&window);
        QCOMPARE(fakes.messages.count(), offered ? 1 : 0);
        if (!offered)
            return;
        const auto box = fakes.messages.last();
        QCOMPARE(box.text, "Do you want a 'screen print' of this display?");
        QCOMPARE(box.buttons, platform::Buttons::YesNo);
        QCOMPARE(box.icon, platform::Icon::Information);
        QCOMPARE(box.title, "Xwplus");
        QVERIFY(fakes.printer.records().isEmpty()); // No prints nothing

        // With Yes the fake printer records one image of the 300 x 200 window, one ended document
        // and one dialog call offering a single copy.
        fakes.messages.answer(platform::Answer::Yes);
        XwSupprt::OfferScreenPrint(&window);
        const auto images = fakes.printer.records(Kind::Image);
        QCOMPARE(images.size(), 1);
        QCOMPARE(images[0].imageSize, QSize(300, 200));
        QCOMPARE(fakes.printer.documentsEnded(), 1);
        QCOMPARE(fakes.printDialog.calls().size(), 1);
        QCOMPARE(fakes.printDialog.calls()[0].offered.copies, 1);
    }

    // Only a double-click on the window's own background offers the screen print: one that a
    // label, a picture, a disabled box or a tab page passes on to the window does not.
    void screenPrintOfferFromTheBackgroundOnly_data()
    {
        // An empty target means a double-click on the window itself; any other value names the
        // child that receives the click.
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("offered");
        QTest::newRow("background") << "" << true;
        QTest::newRow("label") << "label" << false;
        QTest::newRow("picture") << "picture" << false;
        QTest::newRow("disabled box") << "box" << false;
        QTest::newRow("tab page") << "page" << false;
    }

    void screenPrintOfferFromTheBackgroundOnly()
    {
        QFETCH(QString, target);
        QFETCH(bool, offered);
        fakes::ScopedFakes fakes;
        setScreenPrint("enabled");

        // A window that offers the print on the double-clicks it gets, passed on or not.
        struct Window : QWidget
        {
            // The event is passed on, so OfferScreenPrint can tell a click on the window from one
            // a child sent up to it.
            void mouseDoubleClickEvent(QMouseEvent* event) override { XwSupprt::OfferScreenPrint(this, event); }
        } window;
        window.resize(400, 300);
        // Each child gets an object name so that findChild can pick the click target by the row's
        // name.
        auto* label = new QLabel("Dealer", &window);
        label->setObjectName("label");
        label->setGeometry(10, 10, 100, 20);
        auto* logo = new QLabel(&window);
        logo->setObjectName("picture");
        logo->setPixmap(QPixmap::fromImage(picture(40, 40)));
        logo->setGeometry(10, 40, 40, 40);
        auto* box = new QLineEdit(&window);
        box->setObjectName("box");
        box->setEnabled(false);
        box->setGeometry(10, 90, 100, 24);
        auto* tabs = new QTabWidget(&window);
        tabs->setGeometry(150, 10, 200, 200);
        // The page has no parent yet; addTab gives it one inside the tab widget.
        auto* page = new QWidget;
        page->setObjectName("page");
        tabs->addTab(page, "&General");
        // The window is shown and exposed so the synthetic double-clicks go through real widget
        // event delivery.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        fakes.messages.answer(platform::Answer::No);
        // The point (380, 280) lies outside every child: the label, picture and box end at x 110,
        // and the tabs at y 210.
        if (target.isEmpty())
            QTest::mouseDClick(&window, Qt::LeftButton, {}, QPoint(380, 280));
        else
            QTest::mouseDClick(window.findChild<QWidget*>(target), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(fakes.messages.count(), offered ? 1 : 0);
    }

    void fitToPage_data()
    {
        // Each row gives a picture size, the orientation expected after printing and the rectangle
        // in twips where the picture must be drawn.
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QRectF>("printed");
        // Letter with quarter-inch margins: 11520 x 15120 twips upright.
        QTest::newRow("wide: landscape, full width") << QSize(400, 200) << true << QRectF(0, 0, 15120, 7560);
        QTest::newRow("tall: portrait, full height") << QSize(200, 400) << false << QRectF(0, 0, 7560, 15120);
        QTest::newRow("square: portrait, full width") << QSize(300, 300) << false << QRectF(0, 0, 11520, 11520);
        // 1152:1512 is the same ratio as 11520:15120, so the picture fills the whole page in both
        // directions.
        QTest::newRow("page's own ratio fills the width") << QSize(1152, 1512) << false << QRectF(0, 0, 11520, 15120);
        // 1520 / 1152 ≈ 1.319 is larger than the page's 15120 / 11520 = 1.3125, so the height
        // limits the picture and its width is 15120 × 1152 / 1520 ≈ 11459 twips.
        QTest::newRow("slightly taller than the page") << QSize(1152, 1520) << false
                                                       << QRectF(0, 0, 15120 * 1152.0 / 1520, 15120);
    }

    // Checks that the picture's shape decides the orientation and that the picture is scaled to
    // fill the page, full width or full height, from the top-left corner.
    void fitToPage()
    {
        QFETCH(QSize, pictureSize);
        QFETCH(bool, landscape);
        QFETCH(QRectF, printed);
        fakes::ScopedFakes fakes;
        // A landscape set-up left from before must not decide.
        fakes.printer.setOrientation(landscape ? platform::Orientation::Portrait : platform::Orientation::Landscape);

        // The image is wrapped in an XwPicture and drawn on the fake printer, which records where
        // the picture lands.
        QVERIFY(frmLogo::get().PrintPictureToFitPage(fakes.printer, XwPicture(picture(pictureSize.width(), pictureSize.height()))));
        QCOMPARE(fakes.printer.orientation(),
                 landscape ? platform::Orientation::Landscape : platform::Orientation::Portrait);
        const auto images = fakes.printer.records(Kind::Image);
        QCOMPARE(images.size(), 1);
        // Allows half a twip either way, because a scaled width such as 11459.4 is not a whole
        // number.
        QVERIFY2(qAbs(images[0].rect.x() - printed.x()) < 0.5 && qAbs(images[0].rect.y() - printed.y()) < 0.5
                     && qAbs(images[0].rect.width() - printed.width()) < 0.5
                     && qAbs(images[0].rect.height() - printed.height()) < 0.5,
                 qPrintable(QString("printed at %1,%2 %3 x %4")
                                .arg(images[0].rect.x()).arg(images[0].rect.y())
                                .arg(images[0].rect.width()).arg(images[0].rect.height())));
        QCOMPARE(fakes.printer.documentsEnded(), 0); // the caller ends the document
    }

    // Cancelling the print dialog must end the call quietly, with no image and no message box.
    void cancelledPrintDialogPrintsNothingAndSaysNothing()
    {
        fakes::ScopedFakes fakes;
        QWidget window;
        window.resize(200, 100);
        fakes.printDialog.cancel();
        frmLogo::get().PrintCapturedForm(&window);
        QCOMPARE(fakes.printDialog.calls().size(), 1);
        QVERIFY(fakes.printer.records(Kind::Image).isEmpty());
        QCOMPARE(fakes.messages.count(), 0);
    }

    // A printer failure is reported in one box made from error 482, the printer's own text and
    // what was being printed.
    void printerFailureWhilePrintingAWindowIsShown()
    {
        fakes::ScopedFakes fakes;
        QWidget window;
        window.resize(200, 100);
        fakes.printer.setFailure("The printer is out of paper.");
        frmLogo::get().PrintCapturedForm(&window);
        XW_COMPARE_BOXES(fakes.messages, {{"Error 482 The printer is out of paper.\nwhile trying to print form image",
                                           platform::Buttons::Ok, platform::Icon::Information, "Printer Error"}});
        // No override cursor may remain, so the busy cursor is restored on the failure path too.
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // Takes real screen captures inside an MDI area; every expected size is in device pixels, so
    // it is scaled by devicePixelRatio.
    void captures()
    {
        QMdiArea area;
        area.resize(800, 600);
        auto* child = new QWidget;
        child->resize(320, 240);
        QMdiSubWindow* sub = area.addSubWindow(child);
        sub->resize(400, 300);
        area.show();
        sub->show();
        QVERIFY(QTest::qWaitForWindowExposed(&area));

        const QImage client = frmLogo::CaptureClient(child);
        QCOMPARE(client.size(), child->size() * child->devicePixelRatio());
        // The whole window is the subwindow, frame and caption included.
        const QImage form = frmLogo::CaptureForm(child);
        QCOMPARE(form.size(), sub->size() * sub->devicePixelRatio());
        QVERIFY(form.height() > client.height());
        // Capturing a 30 x 40 part at (10, 20) of the child gives an image of exactly that part's
        // size.
        const QImage part = frmLogo::CaptureWindow(child, true, 10, 20, 30, 40);
        QCOMPARE(part.size(), QSize(30, 40) * child->devicePixelRatio());
        // A part with zero width gives a null image, not an empty one.
        QVERIFY(frmLogo::CaptureWindow(child, true, 0, 0, 0, 10).isNull());
        QVERIFY(!frmLogo::CaptureScreen().isNull());
    }

    // Prints through a real PrinterCanvas that writes a PDF into the temporary folder, then
    // inspects the file with the pdfinfo and pdfimages tools.
    void capturedWindowPrintsToPdf()
    {
        fakes::ScopedFakes fakes;
        const QString pdf = m_dir.filePath("window.pdf");
        platform::PrintSetup setup;
        setup.outputFile = pdf;
        platform::PrinterCanvas canvas(setup);
        // Installs the PDF canvas as the printer that PrintCapturedForm will use.
        platform::setPrinter(&canvas);

        QWidget window;
        window.resize(400, 200);
        frmLogo::get().PrintCapturedForm(&window);
        QCOMPARE(fakes.messages.count(), 0);
        QVERIFY(QFile::exists(pdf));
        // A wide window prints on a landscape letter page.
        QVERIFY2(run("pdfinfo", {pdf}).contains(QRegularExpression(R"(Page size:\s+792 x 612)")), qPrintable(run("pdfinfo", {pdf})));
        const QString images = run("pdfimages", {"-list", pdf});
        // In the pdfimages list, the first image on page 1 is 400 x 200, so the capture is
        // embedded at the window's pixel size.
        QVERIFY2(images.contains(QRegularExpression(R"(\n\s*1\s+0\s+image\s+400\s+200\s)")), qPrintable(images));
    }

    void logoFile_data()
    {
        // Each row names the logo files to create in the program folder and the file the logo must
        // print from; a ":broken" suffix marks a file that holds text rather than a picture.
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("printed");
        QTest::newRow("none: default logo") << QStringList() << ":/pictures/DefaultLogo.svg";
        QTest::newRow("png, any letter case") << QStringList{"corplogo.PNG"} << "corplogo.PNG";
        QTest::newRow("svg only") << QStringList{"CorpLogo.svg"} << "CorpLogo.svg";
        // When several candidates exist, the bitmap is chosen over the PNG and the SVG.
        QTest::newRow("bitmap first") << QStringList{"CorpLogo.svg", "CorpLogo.png", "CORPLOGO.BMP"} << "CORPLOGO.BMP";
        QTest::newRow("unreadable file: default logo") << QStringList{"CorpLogo.png:broken"}
                                                       << ":/pictures/DefaultLogo.svg";
    }

    // Each row uses its own program folder, so files made for another row cannot be picked up.
    void logoFile()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, printed);
        QTemporaryDir program;
        platform::setProgramFolder(program.path());
        // The name is taken by value so the ":broken" marker can be stripped before the file is
        // written.
        for (QString name : files) {
            const bool broken = name.endsWith(":broken");
            name.remove(":broken");
            const QString path = program.filePath(name);
            if (broken) {
                QFile f(path);
                QVERIFY(f.open(QIODevice::WriteOnly));
                f.write("not a picture");
            } else if (name.endsWith("svg", Qt::CaseInsensitive)) {
                // The SVG case copies the default logo from the resources; the test only checks
                // which path is recorded, not what it shows.
                QFile::copy(":/pictures/DefaultLogo.svg", path);
            } else {
                QVERIFY(picture(40, 30).save(path, name.endsWith("BMP", Qt::CaseInsensitive) ? "BMP" : "PNG"));
            }
        }
        fakes::ScopedFakes fakes;
        frmLogo& logo = frmLogo::get();
        QVERIFY(logo.PrintLogoToPage(fakes.printer, logo.picLogo->picture()));
        const auto pictures = fakes.printer.records(Kind::Picture);
        QCOMPARE(pictures.size(), 1);
        // Resource paths are compared as they are; plain file names are expected joined to the
        // program folder.
        const QString expected = printed.startsWith(":") ? printed : program.filePath(printed);
        QCOMPARE(pictures[0].text, expected);
        // The logo is drawn in the same rectangle whatever file it came from.
        QCOMPARE(pictures[0].rect, QRectF(960, 240, 1468, 1337));
        QVERIFY(!logo.isVisible()); // hidden again after a good print
    }

    // With the printer failing, the first print attempt and its retry both fail, and the box shown
    // for the retry fixes the printer, so the third attempt succeeds after two boxes.
    void logoPrinterFailureAsksToRetry()
    {
        // A person who fixes the printer before pressing OK.
        struct FixingBoxes : fakes::FakeMessageBoxes
        {
            // Set by the test before any box is shown; show() uses it to clear the printer's
            // failure.
            platform::RecordingCanvas* printer = nullptr;
            platform::Answer show(const QString& text, platform::Buttons buttons, platform::Icon icon,
                                  const QString& title, int defaultButton) override
            {
                // The base call records the box and takes the queued answer before the failure is
                // cleared, so the second box is still recorded and counted.
                const platform::Answer a = FakeMessageBoxes::show(text, buttons, icon, title, defaultButton);
                if (count() == 2)
                    printer->setFailure({});
                return a;
            }
        };
        fakes::ScopedFakes fakes;
        FixingBoxes boxes;
        boxes.printer = &fakes.printer;
        platform::setMessageBoxes(&boxes);
        fakes.printer.setFailure("Out of paper");
        frmLogo& logo = frmLogo::get();

        // Two OK answers are queued, one for each failed attempt.
        boxes.answer({platform::Answer::Ok, platform::Answer::Ok});
        QVERIFY(logo.PrintLogoToPage(fakes.printer, logo.picLogo->picture()));
        QCOMPARE(boxes.count(), 2);
        QCOMPARE(boxes.last().text, "Error Printing Service Proposal Page\n"
                                    "Check that the printer is online and has paper\n"
                                    "Click OK to Retry, Cancel to quit");
        QCOMPARE(boxes.last().title, "Printing Error");
        QCOMPARE(boxes.last().buttons, platform::Buttons::OkCancel);
        QCOMPARE(boxes.last().icon, platform::Icon::Information);
        QCOMPARE(fakes.printer.records(Kind::Picture).size(), 1);
        QVERIFY(!logo.isVisible());

        // The second part starts with no recorded boxes and a printer that is failing again.
        boxes.clear();
        fakes.printer.setFailure("Out of paper");
        boxes.answer(platform::Answer::Cancel);
        // Cancel makes the call return false after one box, and the logo form stays visible.
        QVERIFY(!logo.PrintLogoToPage(fakes.printer, logo.picLogo->picture()));
        QCOMPARE(boxes.count(), 1);
        QVERIFY(logo.isVisible()); // the page printing unloads it
        // Puts the fakes' own boxes back before the local FixingBoxes goes out of scope, since its
        // address was installed.
        platform::setMessageBoxes(&fakes.messages);
    }

    // Each stamp text prints one picture in the same diagonal-stamp rectangle and leaves Picture2
    // hidden.
    void stamps()
    {
        fakes::ScopedFakes fakes;
        frmLogo& logo = frmLogo::get();
        const QList<QPair<QString, QString>> cases{
            {"Unknown", ":/pictures/BlankStamp.svg"}, // nothing loaded yet: the holder's own picture
            {"Duplicate", ":/pictures/Duplicte.svg"},
            {"Approved", ":/pictures/Approvd.svg"},
            {"approved", ":/pictures/Approvd.svg"}, // not one of the four: the held stamp again
            {"Shop Order", ":/pictures/ShpOrdr.svg"},
            {"Parts Order", ":/pictures/PrtsOrdr.svg"},
        };
        // The cases run in order because an unknown text reprints whatever stamp the case before
        // it loaded.
        for (const auto& [text, file] : cases) {
            // Clearing the records gives each case a count of its own pictures only.
            fakes.printer.clear();
            logo.PrintDiagonalText(text);
            const auto pictures = fakes.printer.records(Kind::Picture);
            QCOMPARE(pictures.size(), 1);
            QCOMPARE(pictures[0].text, file);
            QCOMPARE(pictures[0].rect, QRectF(2800, 5000, 5800, 8700));
            QVERIFY(logo.Picture2->isHidden());
        }
    }

    // After the position and font size are moved, resetting prints one opaque blank at (0, 0),
    // then leaves the font transparent and set to Arial 8 with the flags shown.
    void resetPrinterPage()
    {
        fakes::ScopedFakes fakes;
        fakes.printer.setCurrentPosition(500, 700);
        fakes.printer.setFontSize(12);
        XwSupprt::ResetPrinterPage();
        const auto texts = fakes.printer.texts();
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts[0].text, " ");
        QCOMPARE(texts[0].rect.topLeft(), QPointF(0, 0));
        QVERIFY(!texts[0].transparent);
        QVERIFY(fakes.printer.fontTransparent());
        QCOMPARE(fakes.printer.font(), (platform::CanvasFont{"Arial", 8, true, false, false}));
    }

    // Prints only the boxes tagged "Header" and checks where their outlines and text land in
    // twips.
    void taggedControls()
    {
        fakes::ScopedFakes fakes;
        TaggedWindow w;
        // Font size 8 is set so the one-line boxes can be checked at 8 points, and the multi-line
        // box at two points larger.
        fakes.printer.setFontSize(8);
        XwSupprt::PrintTaggedControls(&w.window, "Header");

        // One screen pixel in printer twips: 1 twip per printer pixel x the screen's twips per
        // pixel, which follow the font's character against the original's 90 twips.
        const double px = std::lrint(Twips::perPixelX());
        // Checks that the rounded twips per screen pixel agree with the reference character
        // divided by the measured character width.
        QCOMPARE(px, double(std::lrint(Twips::ReferenceCharacter / Twips::characterWidth())));
        const auto boxes = fakes.printer.records(Kind::Box);
        QCOMPARE(boxes.size(), 3); // the "Other" box is not printed
        // Pixel positions are rounded to whole twips, the same rounding the expected rectangles
        // need.
        auto twips = [](int pixels) { return double(std::lround(Twips::fromPixelsX(pixels))); };
        // In the window's order: name, address, phone.
        QCOMPARE(boxes[0].rect, QRectF(twips(20) + 1000 + px, twips(30) + 1850 + px, twips(200) - px, twips(24) - px));
        QCOMPARE(boxes[1].rect, QRectF(twips(300) + 1000 + px, twips(30) + 1850 + px, twips(240) - px, twips(90) - px));
        QVERIFY(!boxes[0].fill.isValid()); // outline only

        const CanvasRecord* name = fakes.printer.findText("Acme Lifts");
        QVERIFY(name);
        // Text starts 50 twips right of and 75 twips below the box's top-left corner.
        QCOMPARE(name->rect.topLeft(), boxes[0].rect.topLeft() + QPointF(50, 75));
        QCOMPARE(name->font.size, 8.0);
        QVERIFY(!fakes.printer.findText("Hidden Value"));

        // Three lines, each from x + 50, one line apart, two points larger.
        const QPointF first = boxes[1].rect.topLeft() + QPointF(50, 75);
        double y = first.y();
        for (const QString line : {"Line One", "Line Two", "Line Three"}) {
            const CanvasRecord* r = fakes.printer.findText(line);
            QVERIFY2(r, qPrintable(line));
            QCOMPARE(r->rect.x(), first.x());
            QCOMPARE(r->rect.y(), y);
            QCOMPARE(r->font.size, 10.0);
            y += r->rect.height();
        }
        // The font size returns to 8 after the larger address lines.
        QCOMPARE(fakes.printer.fontSize(), 8.0);
        QVERIFY(fakes.printer.findText("(555) 123-4567"));
    }

    // Builds a page the same way a proposal page is built (reset, logo, stamp, tagged boxes),
    // writes it as a PDF, then checks the text positions and the ink in the rendered page.
    void taggedControlsLandOnThePdfPage()
    {
        fakes::ScopedFakes fakes;
        const QString pdf = m_dir.filePath("tagged.pdf");
        platform::PrintSetup setup;
        setup.outputFile = pdf;
        platform::PrinterCanvas canvas(setup);
        platform::setPrinter(&canvas);

        TaggedWindow w;
        XwSupprt::ResetPrinterPage();
        frmLogo& logo = frmLogo::get();
        QVERIFY(logo.PrintLogoToPage(canvas, logo.picLogo->picture()));
        logo.PrintDiagonalText("Duplicate");
        XwSupprt::PrintTaggedControls(&w.window, "Header");
        // endDoc writes the PDF file, so it must come before any of the tools read the file.
        QVERIFY(canvas.endDoc());

        const QList<Word> words = pdfWords(pdf);
        const Word* acme = findWord(words, "Acme");
        QVERIFY(acme);
        // Uses 15 twips for one screen pixel in place of the measured value used in the previous
        // test.
        const double px = 15;
        // At 15 twips per pixel this is 300 + 1000 + 15 + 50 = 1365 twips, which paperPoints turns
        // into 86.25 points.
        const double x = std::lround(Twips::fromPixelsX(20)) + 1000 + px + 50;
        const double y = std::lround(Twips::fromPixelsY(30)) + 1850 + px + 75;
        // A tolerance of 1.5 points allows for rounding and glyph side bearings.
        QVERIFY2(qAbs(acme->xMin - paperPoints(x)) < 1.5, qPrintable(QString::number(acme->xMin)));
        // The word's box starts at the text's top; allow for the font's internal leading.
        QVERIFY2(acme->yMin >= paperPoints(y) - 1 && acme->yMin < paperPoints(y) + 4, qPrintable(QString::number(acme->yMin)));
        // Every line of the address box starts at the box's left edge + 50 twips.
        const double addressX = paperPoints(std::lround(Twips::fromPixelsX(300)) + 1000 + px + 50);
        int linesAtAddress = 0;
        for (const Word& word : words)
            if (word.text == "Line" && qAbs(word.xMin - addressX) < 1.5)
                ++linesAtAddress;
        QCOMPARE(linesAtAddress, 3);
        QVERIFY(!findWord(words, "Hidden"));
        // The stamp's word runs diagonally (pdftotext leaves such text out): look for its ink
        // inside the stamp's rectangle and nowhere below it.
        run("pdftoppm", {"-r", "72", "-gray", "-png", "-singlefile", pdf, pdf + "-page"});
        const QImage page(pdf + "-page.png");
        QVERIFY(!page.isNull());
        // Counts the pixels darker than grey 240 inside a twips rectangle, placing its corner with
        // paperPoints and sizing it with twips / 20, clipped to the image.
        auto inkIn = [&page](const QRectF& twips) {
            int ink = 0;
            const QRect r(int(paperPoints(twips.left())), int(paperPoints(twips.top())), int(twips.width() / 20),
                          int(twips.height() / 20));
            for (int y = r.top(); y <= r.bottom() && y < page.height(); ++y)
                for (int x = r.left(); x <= r.right() && x < page.width(); ++x)
                    ink += qGray(page.pixel(x, y)) < 240 ? 1 : 0;
            return ink;
        };
        // The stamp rectangle starts at 158, 268 points and covers 290 x 435 points, and must hold
        // ink.
        QVERIFY(inkIn(QRectF(2800, 5000, 5800, 8700)) > 500);
        // The strip from 13800 to 15100 twips down, across the full width, must be blank, so the
        // stamp does not run past its rectangle.
        QCOMPARE(inkIn(QRectF(0, 13800, 11520, 1300)), 0);
        // The logo's ring is inside its own rectangle.
        QVERIFY(inkIn(QRectF(960, 240, 1468, 1337)) > 100);
        // The top-left corner up to 900 twips across lies left of the logo's 960 and must be
        // blank.
        QCOMPARE(inkIn(QRectF(0, 0, 900, 1700)), 0);
    }

    void grid_data()
    {
        // Color and BkgrdColor are saved as settings strings; the tests expect transparent data
        // text only for "240".
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("border");
        QTest::addColumn<bool>("gridLines");
        QTest::newRow("colour, border, lines") << "Color" << "240" << true << true;
        QTest::newRow("mono") << "Mono" << "240" << true << true;
        QTest::newRow("opaque rows") << "Color" << "64" << true << true;
        QTest::newRow("no border") << "Color" << "240" << false << true;
        QTest::newRow("no grid lines") << "Color" << "240" << true << false;
    }

    // Prints a scrolled, partly hidden grid on the fake printer and checks which cells print,
    // where the text sits, the header box and the lines.
    void grid()
    {
        QFETCH(QString, color);
        QFETCH(QString, background);
        QFETCH(bool, border);
        QFETCH(bool, gridLines);
        XwSettings::save(XwSettings::Color, color);
        XwSettings::save(XwSettings::BkgrdColor, background);
        fakes::ScopedFakes fakes;

        QWidget window;
        window.resize(700, 500);
        // Thirty rows in a grid 300 pixels high, so scrolling moves the first visible row.
        auto* grid = new QTableWidget(30, 4, &window);
        grid->setGeometry(10, 40, 520, 300);
        grid->setHorizontalHeaderLabels({"Part #", "Description", "Qty", "Wide"});
        grid->verticalHeader()->hide();
        grid->setColumnWidth(0, 100);
        grid->setColumnWidth(1, 200);
        grid->setColumnWidth(2, 80);
        grid->setColumnWidth(3, 300); // does not fit within the grid's width
        for (int r = 0; r < 30; ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(QString("P%1").arg(r + 1)));
            grid->setItem(r, 1, new QTableWidgetItem(QString("Item %1").arg(r + 1)));
            auto* qty = new QTableWidgetItem(QString::number(r + 1));
            qty->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grid->setItem(r, 2, qty);
            grid->setItem(r, 3, new QTableWidgetItem("never"));
        }
        if (!border)
            grid->setFrameShape(QFrame::NoFrame);
        grid->setShowGrid(gridLines);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Row index 9 ("P10") is scrolled to the top, and printing must start from that row.
        grid->scrollToItem(grid->item(9, 0), QAbstractItemView::PositionAtTop);
        QCOMPARE(grid->rowAt(0), 9);

        // The expected positions below add the 800 passed here to every y position.
        XwSupprt::PrintGrid(grid, 800);

        const QStringList texts = fakes.printer.textsOnPage(1);
        QVERIFY(texts.contains("Part #"));
        QVERIFY(texts.contains("Description"));
        // "Wide" and "never" are missing because their column is the one that does not fit.
        QVERIFY(!texts.contains("Wide"));
        QVERIFY(!texts.contains("never"));
        // Scrolled: the heading row, then grid rows 10 onward (data row 10 is "P10").
        QVERIFY(!texts.contains("P9"));
        QVERIFY(texts.contains("P10"));
        QCOMPARE(texts.indexOf("Part #"), 0);
        // The heading row prints first, and the first visible data row follows it.
        QCOMPARE(texts.indexOf("P10"), 1);

        auto twips = [](int pixels) { return double(std::lround(Twips::fromPixelsX(pixels))); };
        const double gridTop = twips(40);
        const double shift = border ? 1 : 0; // one printer pixel inside the frame
        // With a border, x0 is 1001 twips, so "P10" is expected at 1001 + 2 + 80 = 1083.
        const double x0 = 1000 + shift;
        const double y0 = gridTop + 800 + 1850 + shift;
        const double gap = gridLines ? 1 : 0;
        // The header height is converted with the same X rounding used for the other pixel sizes.
        const double headerHeight = twips(grid->horizontalHeader()->height());

        // Left-aligned text 80 twips into its cell; right-aligned 80 twips from the right edge.
        const CanvasRecord* p10 = fakes.printer.findText("P10");
        QCOMPARE(p10->rect.x(), x0 + 2 + 80);
        QCOMPARE(p10->rect.y(), y0 + headerHeight + gap + 1 + 50);
        const CanvasRecord* q10 = fakes.printer.findText("10");
        // At 15 twips per pixel, with a border and grid lines, the Qty cell starts at 1001 + 1500
        // + 1 + 3000 + 1 = 4503 twips.
        const double qtyLeft = x0 + twips(100) + gap + twips(200) + gap;
        QVERIFY(qAbs(q10->rect.x() - (qtyLeft + 2 + twips(80) - q10->rect.width() - 80)) < 0.01);
        // The heading row is centred.
        const CanvasRecord* heading = fakes.printer.findText("Qty");
        // Centring puts the heading half the spare width in, rounded, then halved and truncated.
        QCOMPARE(heading->rect.x(), qtyLeft + 2 + std::trunc(std::lrint(twips(80) - heading->rect.width()) / 2));
        // Opaque text, once switched on by a data row, stays on for the rest of the grid.
        QVERIFY(fakes.printer.findText("Part #")->transparent);
        QCOMPARE(p10->transparent, background == "240");
        QCOMPARE(heading->transparent, background == "240");

        // With a border, one box covers the header row: grey 192 in colour mode, outline only in
        // mono.
        const auto boxes = fakes.printer.records(Kind::Box);
        if (!border) {
            QVERIFY(boxes.isEmpty());
        } else {
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].rect, QRectF(1000, gridTop + 800 + 1850, twips(520) - 1 - 300, headerHeight));
            if (color == "Mono")
                QVERIFY(!boxes[0].fill.isValid());
            else
                QCOMPARE(boxes[0].fill, QColor(192, 192, 192));
        }
        const auto lines = fakes.printer.records(Kind::Line);
        // A bordered grid draws three frame lines; grid lines add more than three to that.
        const int frameLines = border ? 3 : 0;
        if (!gridLines)
            QCOMPARE(lines.size(), frameLines);
        else
            QVERIFY(lines.size() > frameLines + 3);
        // Nothing below the limit of twice the grid's height plus 4450 twips.
        const double H = std::lround(2 * (twips(300) - 1));
        for (const CanvasRecord& t : fakes.printer.texts())
            QVERIFY(t.rect.y() < H + 4450);
    }

    // A grid prints its heading row whether or not its window was ever shown, and whether or not
    // the heading is on show; the first data row prints as a data row.
    void gridHeadingPrintsOnThePdfPage_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("headingHidden");
        QTest::newRow("window shown") << true << false;
        QTest::newRow("window never shown") << false << false;
        QTest::newRow("heading hidden") << true << true;
    }

    // Prints a laid-out grid to a PDF and checks that the heading row comes first, the first data
    // row is aligned like the rows under it, and the grid sits where the layout placed it.
    void gridHeadingPrintsOnThePdfPage()
    {
        QFETCH(bool, shown);
        QFETCH(bool, headingHidden);
        fakes::ScopedFakes fakes;
        // The data tag, with spaces replaced by hyphens, names the file, so each row writes its
        // own PDF.
        const QString pdf = m_dir.filePath(QString("grid-%1.pdf").arg(QTest::currentDataTag()).replace(' ', '-'));
        platform::PrintSetup setup;
        setup.outputFile = pdf;
        platform::PrinterCanvas canvas(setup);
        platform::setPrinter(&canvas);

        // Laid out as windows are: the grid's place comes from the layout.
        QWidget window;
        window.resize(600, 400);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel("Parts", &window));
        auto* grid = new QTableWidget(3, 3, &window);
        layout->addWidget(grid);
        grid->setHorizontalHeaderLabels({"Part", "Description", "Qty"});
        grid->verticalHeader()->hide();
        for (int r = 0; r < 3; ++r) {
            grid->setItem(r, 0, new QTableWidgetItem(QString("P%1").arg(r + 1)));
            grid->setItem(r, 1, new QTableWidgetItem(QString("Item%1").arg(r + 1)));
            grid->setItem(r, 2, new QTableWidgetItem(QString::number(r + 1)));
        }
        if (headingHidden)
            grid->horizontalHeader()->hide();
        if (shown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        XwSupprt::PrintGrid(grid, 800);
        QVERIFY(canvas.endDoc());
        // Uninstalls the local canvas once the document is ended, before the canvas goes out of
        // scope.
        platform::setPrinter(nullptr);

        const QList<Word> words = pdfWords(pdf);
        for (const char* text : {"Part", "Description", "Qty", "P1", "Item1", "P3"})
            QVERIFY2(findWord(words, text), text);
        const Word* part = findWord(words, "Part");
        const Word* p1 = findWord(words, "P1");
        const Word* p2 = findWord(words, "P2");
        // The heading row first, then the data rows one under the other.
        QVERIFY(part->yMin < p1->yMin);
        QVERIFY(p1->yMin < p2->yMin);
        // The first data row is a data row: left-aligned like the rows under it, not centred.
        QVERIFY2(qAbs(p1->xMin - p2->xMin) < 0.5, qPrintable(QString("%1 %2").arg(p1->xMin).arg(p2->xMin)));
        // The grid lies where the layout puts it: below the label, 800 + 1850 twips further down.
        const double top = paperPoints(std::lround(Twips::fromPixelsY(grid->mapTo(&window, QPoint(0, 0)).y())) + 800 + 1850);
        // The heading's top must fall within 20 points below that line.
        QVERIFY2(part->yMin > top && part->yMin < top + 20, qPrintable(QString("%1 %2").arg(part->yMin).arg(top)));
    }

    void tabFill_data()
    {
        // Each row passes two numbers to TabFill with the fill string expected back, and whether
        // an error box is expected.
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<bool>("error");
        QTest::newRow("0,0") << 0 << 0 << QString(8, '\t') + QString(13, ' ') << false;
        QTest::newRow("10,10") << 10 << 10 << QString(6, '\t') + QString(4, ' ') << false;
        QTest::newRow("few blanks left: one tab less") << 20 << 25 << QString(2, '\t') << false;
        // With 40 and 40 nothing fits: the result is empty and one message box is shown.
        QTest::newRow("no room") << 40 << 40 << QString() << true;
    }

    void tabFill()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(QString, fill);
        QFETCH(bool, error);
        fakes::ScopedFakes fakes;
        // The error is counted through the fake message boxes that ScopedFakes installs.
        QCOMPARE(XwSupprt::TabFill(a, b), fill);
        QCOMPARE(fakes.messages.count(), error ? 1 : 0);
    }
};

XW_TEST_MAIN(tst_printing, false)
#include "tst_printing.moc"
