// The launcher's lists, drop-down lists and path boxes at their default sizes: a value as long as
// the column is made for, in digits and capitals, shows whole, and so do the headings, every entry
// a list is filled with, and the paths a clerk keeps in the path boxes.
#include "ColumnRoom.h"
#include "TestMain.h"

#include "LauncherFixture.h"

#include "DbConnection.h"
#include "frmConversion.h"
#include "frmPerUpdates.h"
#include "frmUsers.h"
#include "frm_login.h"
#include "frmallexp.h"
#include "frmallimp.h"

#include "fakes/ScopedFakes.h"
#include "platform/Folders.h"
#include "platform/ProgramTitle.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QScreen>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <cmath>
#include <memory>

using namespace launcherfixture;

using columnroom::needed;

namespace {

// The room a cell leaves for its text: its rectangle, as far as the viewport shows it, less the
// margin the style keeps on each side of an item's text.
int textRoom(const QAbstractItemView* view, const QModelIndex& index)
{
    QRect cell = view->visualRect(index);
    cell.setRight(std::min(cell.right(), view->viewport()->rect().right()));
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    return cell.width() - 2 * margin;
}

// The room a heading has: its section as far as the viewport shows it, less the header's margins.
int headingRoom(const QHeaderView* header, int section)
{
    const int left = header->sectionViewportPosition(section);
    const int right = std::min(left + header->sectionSize(section), header->viewport()->width());
    return right - left - 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

// The room a line edit gives its text: the inside of its frame less its text margins and the two
// pixels it keeps on each side.
int boxRoom(const QLineEdit* box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    return contents.marginsRemoved(box->textMargins()).width() - 4;
}

// The room of a closed drop-down list's own field.
int comboRoom(const QComboBox* combo)
{
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = combo->rect();
    option.editable = combo->isEditable();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    return field.width() - 2;
}

QString fits(int need, int room, const QString& text)
{
    return QString("%1 px for \"%2\", %3 px of room").arg(need).arg(text).arg(room);
}

const QString kFilePath60 = QStringLiteral("/home/tina/.local/share/TorvanSuite/Customer/WZ_CUSTOMER.MDB");
const QString kFolderPath60 = QStringLiteral("/srv/torvan/Program Files/TORVAN SUITE/Data Updates/2026-12/");

} // namespace

class tst_launcherColumnsFit : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<fakes::ScopedFakes> m_fakes;
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_window;

    // Opens the window at its default size, as the administration window shows it.
    QWidget* open(const QString& name)
    {
        if (name == "frm_login")
            m_window = std::make_unique<frm_login>(m_tdb->dsn());
        else if (name == "frmUsers")
            m_window = std::make_unique<frmUsers>();
        else if (name == "frmallexp")
            m_window = std::make_unique<frmallexp>();
        else if (name == "frmallimp")
            m_window = std::make_unique<frmallimp>();
        else if (name == "frmConversion")
            m_window = std::make_unique<frmConversion>();
        else if (name == "frmPerUpdates")
            m_window = std::make_unique<frmPerUpdates>();
        else
            qFatal("no window %s", qPrintable(name));
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qWarning("window not exposed");
        return m_window.get();
    }

    // Ticks every group, so that the list holds every entry it can.
    static void tickEveryGroup(QWidget* w)
    {
        for (QCheckBox* box : w->findChildren<QCheckBox*>(QRegularExpression("^chkIESelection_")))
            if (!box->isChecked())
                box->click();
    }

private slots:
    void initTestCase()
    {
        platform::setProgramTitle("TorvanSuite");
        m_tdb = std::make_unique<TestDatabase>();
        const QSqlDatabase c = launcher::openDbConnection(m_tdb->dsn());
        // A log-in and a name as long as the boxes take, in capitals.
        addUser(c, "WWWWWWWW", "MMMMMMMM", "pw", {{"admin", 1}, {"xwplus", 1}, {"kelda", 1}, {"zarn", 1}, {"kirb", 1}});
    }
    void init()
    {
        m_fakes = std::make_unique<fakes::ScopedFakes>();
        m_dir = std::make_unique<QTemporaryDir>();
        platform::setDataFolder(m_dir->filePath("data"));
    }
    void cleanup()
    {
        m_window.reset();
        platform::setDataFolder({});
        m_dir.reset();
        m_fakes.reset();
    }
    void cleanupTestCase()
    {
        launcher::closeDbConnection();
        m_tdb.reset();
    }

    // Each column of the users list: its heading and a value of the column's width show whole.
    void usersListShowsWhole_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("value");
        const auto digits = [](int twips) { return QString(twips / 90, QChar('8')); };
        QTest::newRow("frmUsers Login") << 0 << digits(1500);
        QTest::newRow("frmUsers Name") << 1 << digits(1500);
        QTest::newRow("frmUsers Admin") << 2 << digits(800);
        QTest::newRow("frmUsers Xw+") << 3 << digits(1000);
        QTest::newRow("frmUsers Kelda") << 4 << digits(1000);
        QTest::newRow("frmUsers ZARN") << 5 << digits(1000);
        QTest::newRow("frmUsers KIRB") << 6 << digits(1000);
        // What the list holds at its longest: an 8-character log-in and name in capitals.
        QTest::newRow("frmUsers Login WWWWWWWW") << 0 << "WWWWWWWW";
        QTest::newRow("frmUsers Name MMMMMMMM") << 1 << "MMMMMMMM";
    }
    void usersListShowsWhole()
    {
        QFETCH(int, column);
        QFETCH(QString, value);
        auto* users = static_cast<frmUsers*>(open("frmUsers"));
        QTreeWidget* list = users->lvwUsers;
        QVERIFY(list->topLevelItemCount() > 0);
        QVERIFY(!list->isColumnHidden(column));
        const QModelIndex cell = list->model()->index(0, column);
        QVERIFY2(needed(list->font(), value) <= textRoom(list, cell),
                 qPrintable(fits(needed(list->font(), value), textRoom(list, cell), value)));
        const QString heading = list->headerItem()->text(column);
        const int headingNeeds = needed(list->header()->font(), heading);
        QVERIFY2(headingNeeds <= headingRoom(list->header(), column),
                 qPrintable(fits(headingNeeds, headingRoom(list->header(), column), heading)));
    }

    // Every entry of the log-in window's application list, in the closed box and in its open list.
    void applicationListShowsWhole()
    {
        auto* login = static_cast<frm_login*>(open("frm_login"));
        QComboBox* apps = login->cmbApp;
        QVERIFY(apps->count() > 0);
        apps->showPopup();
        QAbstractItemView* dropDown = apps->view();
        QVERIFY(dropDown->isVisible());
        for (int r = 0; r < apps->count(); ++r) {
            const QString item = apps->itemText(r);
            QVERIFY2(needed(apps->font(), item) <= comboRoom(apps),
                     qPrintable("closed: " + fits(needed(apps->font(), item), comboRoom(apps), item)));
            const QModelIndex entry = dropDown->model()->index(r, 0);
            QVERIFY2(needed(dropDown->font(), item) <= textRoom(dropDown, entry),
                     qPrintable("open: " + fits(needed(dropDown->font(), item), textRoom(dropDown, entry), item)));
        }
        apps->hidePopup();
    }

    // The export and import windows' table lists: every entry of every group shows whole.
    void tableListShowsEveryEntryWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("frmallexp txtImport") << "frmallexp";
        QTest::newRow("frmallimp txtImport") << "frmallimp";
    }
    void tableListShowsEveryEntryWhole()
    {
        QFETCH(QString, window);
        QWidget* w = open(window);
        tickEveryGroup(w);
        auto* list = w->findChild<QListWidget*>("txtImport");
        QVERIFY(list);
        QVERIFY(list->count() > 0);
        for (int r = 0; r < list->count(); ++r) {
            const QString entry = list->item(r)->text();
            const QModelIndex index = list->model()->index(r, 0);
            QVERIFY2(needed(list->font(), entry) <= textRoom(list, index),
                     qPrintable(fits(needed(list->font(), entry), textRoom(list, index), entry)));
        }
    }

    // The path boxes: the path the installation's default gives, and a path of 60 characters.
    void pathShowsWhole_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("path");
        const char* const conversion[] = {"Customer\\WZ_CUSTOMER.MDB", "Truck\\WZ_TRUCK.MDB", "ZARN\\ZARN.MDB",
                                          "KIRB\\mdbs\\WO.MDB",        "Xwplus\\XWCUST.MDB", "Xwplus\\XWJOBS.MDB",
                                          "Kelda\\Torvan2.MDB"};
        for (int i = 0; i < 7; ++i) {
            const QString box = QString("txtFile_%1").arg(i);
            QTest::newRow(qPrintable("frmConversion " + box + " default"))
                << "frmConversion" << box << QString("C:\\Program Files\\TORVAN SUITE\\") + conversion[i];
            QTest::newRow(qPrintable("frmConversion " + box + " 60 characters")) << "frmConversion" << box << kFilePath60;
        }
        QTest::newRow("frmPerUpdates txtPath default")
            << "frmPerUpdates" << "txtPath" << "C:\\Program Files\\TORVAN SUITE\\Data Updates\\";
        QTest::newRow("frmPerUpdates txtPath 60 characters") << "frmPerUpdates" << "txtPath" << kFolderPath60;
        QTest::newRow("frmallexp txtDest 60 characters") << "frmallexp" << "txtDest" << kFolderPath60;
        QTest::newRow("frmallimp txtDest 60 characters") << "frmallimp" << "txtDest" << kFolderPath60;
    }
    void pathShowsWhole()
    {
        QFETCH(QString, window);
        QFETCH(QString, box);
        QFETCH(QString, path);
        QCOMPARE(kFilePath60.size(), 60);
        QCOMPARE(kFolderPath60.size(), 60);
        QWidget* w = open(window);
        auto* edit = w->findChild<QLineEdit*>(box);
        QVERIFY(edit);
        QVERIFY(edit->isVisible());
        edit->setText(path);
        QVERIFY2(needed(edit->font(), path) <= boxRoom(edit), qPrintable(fits(needed(edit->font(), path), boxRoom(edit), path)));
    }

    // The windows with path boxes, opened with a data folder as long as a clerk's: each fits the
    // screen, or scrolls, and every button is reached and brought into view by the keyboard.
    void windowFitsTheScreenWithLongPaths_data()
    {
        QTest::addColumn<QString>("window");
        for (const char* w : {"frmConversion", "frmPerUpdates", "frmallexp", "frmallimp"})
            QTest::newRow(w) << QString(w);
    }
    void windowFitsTheScreenWithLongPaths()
    {
        QFETCH(QString, window);
        // About 55 characters, as the demo's data folder is.
        const QString data = m_dir->filePath("home/clerk/.local/share/TorvanSuite/KeysDemo-folder");
        QVERIFY(data.size() >= 55);
        QVERIFY(QDir().mkpath(data));
        platform::setDataFolder(data);
        QWidget* w = open(window);
        const QRect screen = w->screen()->availableGeometry();
        QVERIFY2(w->width() <= screen.width() && w->height() <= screen.height(),
                 qPrintable(QString("%1 x %2 on %3 x %4").arg(w->width()).arg(w->height()).arg(screen.width()).arg(screen.height())));
        for (QPushButton* b : w->findChildren<QPushButton*>()) {
            if (!b->isVisible() || !b->isEnabled())
                continue;
            b->setFocus(Qt::TabFocusReason);
            QCoreApplication::processEvents();
            const QRect at(b->mapTo(w, QPoint(0, 0)), b->size());
            QVERIFY2(w->rect().contains(at), qPrintable(b->objectName() + " out of view"));
        }
    }
};

XW_TEST_MAIN(tst_launcherColumnsFit, true)
#include "tst_launcherColumnsFit.moc"
