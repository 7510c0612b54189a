#pragma once
#include <QList>
#include <QMainWindow>

class QAction;
class QMdiArea;
class QMenu;

// A child window whose menus the frame's menu bar shows while the child is active.
class XwMenuOwner
{
public:
    virtual ~XwMenuOwner();
    virtual QList<QMenu*> frameMenus() const = 0;
    // Commands that stand in the menu bar themselves, after the menus.
    virtual QList<QAction*> frameCommands() const { return {}; }
};

// The program's one frame: every window but a few modal dialogs is a child in its MDI area.
class frmXwMDI : public QMainWindow
{
    Q_OBJECT
public:
    explicit frmXwMDI(QWidget* parent = nullptr);
    ~frmXwMDI() override;

    // The frame while it exists.
    static frmXwMDI* instance();

    QMdiArea* mdiArea() const { return m_area; }
    // Smallest size in normal window state.
    static QSize minimumFrameSize();

    // Shows the menus of a child window in the menu bar; a child without menus leaves it empty.
    void showMenusOf(QWidget* child);
    // Gives a placed child window the room its controls need, and grows the frame in normal
    // state until its area shows that child whole (borders the placement hides stay hidden).
    void makeRoomFor(QWidget* child);

public slots:
    // Centres the frame on the screen at its designed size, brings it to the front and shows it;
    // in normal state it then grows to its minimum size.
    void Form_Load();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void captionFollowsFront();

    QMdiArea* m_area = nullptr;
};
