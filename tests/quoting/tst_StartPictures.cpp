// The pictures of the splash and the start window: drawn at build time at the sizes the windows
// ask for, and the same as their SVGs drawn at run time.
#include "QuotingFixture.h"

#include "Pictures.h"
#include "frmSplash.h"
#include "frmStart.h"

#include <QLabel>

class tst_StartPictures : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

    // A pixmap keeps an opaque picture as RGB32: its pixels are compared whatever the format.
    static QImage pixels(const QImage& img) { return img.convertToFormat(QImage::Format_ARGB32_Premultiplied); }

private slots:
    void initTestCase()
    {
        qt::useOwnHome(m_home);
    }

    void drawnAheadAtTheWindowsSizes_data()
    {
        QTest::addColumn<bool>("splash");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QColor>("background");
        const QColor cyan(0x00, 0xFF, 0xFF);
        const QColor none(Qt::transparent);
        QTest::newRow("splash, first") << true << "Image1" << ":/images/splash1.svg" << cyan;
        QTest::newRow("splash, second") << true << "Image2" << ":/images/splash2.svg" << cyan;
        QTest::newRow("product") << false << "imgXw" << ":/images/xwplus-product.svg" << none;
        QTest::newRow("truck") << false << "imgTruck" << ":/images/truck.svg" << none;
        QTest::newRow("forks") << false << "imgFork" << ":/images/forks.svg" << none;
        QTest::newRow("wrench") << false << "Picture1" << ":/images/wrench.svg" << none;
        QTest::newRow("program") << false << "Picture2" << ":/images/xwplus.svg" << none;
    }

    void drawnAheadAtTheWindowsSizes()
    {
        QFETCH(bool, splash);
        QFETCH(QString, label);
        QFETCH(QString, svg);
        QFETCH(QColor, background);
        std::unique_ptr<QWidget> window;
        if (splash) {
            auto* w = new frmSplash;
            window.reset(w);
            // The second picture is drawn when its fade starts, after the first's.
            w->DisplayPix();
            w->DisplayPix();
            QTRY_VERIFY(!w->Image2->pixmap().isNull());
        } else {
            window = std::make_unique<frmStart>();
        }
        const QImage shown = window->findChild<QLabel*>(label)->pixmap().toImage();
        const QImage ahead = Pictures::predrawn(svg, shown.size(), background);
        QVERIFY2(!ahead.isNull(), qPrintable(QString("nothing drawn ahead at %1 x %2")
                                                 .arg(shown.width())
                                                 .arg(shown.height())));
        QCOMPARE(pixels(shown), pixels(ahead));
        QCOMPARE(ahead, Pictures::drawSvg(svg, shown.size(), background));

        // A size the build did not draw is drawn from the SVG.
        const QSize other = shown.size() + QSize(1, 1);
        QVERIFY(Pictures::predrawn(svg, other, background).isNull());
        QCOMPARE(pixels(Pictures::draw(svg, other, background).toImage()), pixels(Pictures::drawSvg(svg, other, background)));
    }
};

XW_TEST_MAIN(tst_StartPictures, false)
#include "tst_StartPictures.moc"
