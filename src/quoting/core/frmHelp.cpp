/*
 * Shows the help pages stored under the ":/help" resources in a text browser, next to a topic list
 * that a search box filters by title and key words. The constructor builds the widgets, then
 * loadIndex reads every page once into m_pages, and filterTopics rebuilds the list from that cache
 * on each keystroke. Every page change, whether from the list, a link or a public show call, goes
 * through open, which also sets the topic number. The public show methods then call bringUp, which
 * places the window only on its first showing.
 */
#include "frmHelp.h"

#include "ContextIDs.h"
#include "forms/ListKeys.h"
#include "platform/Twips.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

frmHelp::frmHelp(QWidget* owner)
    : QWidget(owner, Qt::Window)
{
    setObjectName("frmHelp");
    setWindowTitle("Vi Doza Help");
    resize(720, 520);

    txtTopic = new QTextBrowser(this);
    txtTopic->setObjectName("txtTopic");
    txtTopic->setSearchPaths({":/help"});
    // The browser does not follow links itself; the handler sends them through open so m_topic
    // stays correct. Only links with no scheme or "qrc" are followed, and only their file name is
    // kept: "contents.html" becomes ":/help/contents.html", and any other scheme, such as http,
    // does nothing.
    txtTopic->setOpenLinks(false);
    connect(txtTopic, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme().isEmpty() || url.scheme() == "qrc")
            open(":/help/" + url.fileName());
    });

    txtSearch = new QLineEdit(this);
    txtSearch->setObjectName("txtSearch");
    txtSearch->setPlaceholderText("Type a word to find");
    connect(txtSearch, &QLineEdit::textChanged, this, &frmHelp::filterTopics);

    lstTopics = new QListWidget(this);
    lstTopics->setObjectName("lstTopics");
    forms::ListKeys::readOnly(lstTopics);
    // Each item's UserRole data holds the page path that filterTopics stored in it.
    connect(lstTopics, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });
    connect(lstTopics, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { open(item->data(Qt::UserRole).toString()); });

    cmdContents = new QPushButton("Co&ntents", this);
    cmdContents->setObjectName("cmdContents");
    connect(cmdContents, &QPushButton::clicked, this, &frmHelp::showContents);
    cmdClose = new QPushButton("&Close", this);
    cmdClose->setObjectName("cmdClose");
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);

    auto* side = new QVBoxLayout;
    auto* lblFind = new QLabel("&Find:", this);
    lblFind->setBuddy(txtSearch);
    side->addWidget(lblFind);
    side->addWidget(txtSearch);
    side->addWidget(lstTopics, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdContents);
    buttons->addWidget(cmdClose);
    side->addLayout(buttons);

    auto* main = new QHBoxLayout(this);
    main->addLayout(side, 1);
    main->addWidget(txtTopic, 3);

    // The index must be loaded before filterTopics, which builds the list from m_pages. The
    // minimum width is measured over every title, so filtering never narrows the list.
    loadIndex();
    filterTopics(QString());
    QStringList titles;
    for (const Page& p : m_pages)
        titles << p.title;
    lstTopics->setMinimumWidth(Twips::listWidth(lstTopics, titles));
}

void frmHelp::loadIndex()
{
    // The dot does not match line breaks, so a title split over several lines is not found and the
    // page gets an empty title.
    const QRegularExpression titleRx("<title>(.*)</title>", QRegularExpression::CaseInsensitiveOption);
    // Matches only name before content, both in double quotes; otherwise keywords stay empty.
    const QRegularExpression keysRx("<meta\\s+name=\"keywords\"\\s+content=\"([^\"]*)\"",
                                    QRegularExpression::CaseInsensitiveOption);
    // Sorted by file name, which sets the list order; unreadable files are skipped.
    const QStringList files = QDir(":/help").entryList({"*.html"}, QDir::Files, QDir::Name);
    for (const QString& f : files) {
        QFile file(":/help/" + f);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString html = QString::fromUtf8(file.readAll());
        Page p;
        p.path = ":/help/" + f;
        p.title = titleRx.match(html).captured(1).trimmed();
        p.keywords = keysRx.match(html).captured(1);
        m_pages << p;
    }
}

void frmHelp::filterTopics(const QString& text)
{
    lstTopics->clear();
    // Empty text after trimming lists every page. Otherwise any case-insensitive substring of the
    // title or key words counts, e.g. "rate" matches "Service Rates".
    const QString t = text.trimmed();
    for (const Page& p : m_pages) {
        if (!t.isEmpty() && !p.title.contains(t, Qt::CaseInsensitive) && !p.keywords.contains(t, Qt::CaseInsensitive))
            continue;
        auto* item = new QListWidgetItem(p.title, lstTopics);
        item->setData(Qt::UserRole, p.path);
    }
}

void frmHelp::open(const QString& path)
{
    // ":/help/120.html" gives "120", so m_topic is 120; "contents.html" gives -1.
    const QString name = QFileInfo(path).completeBaseName();
    bool isNumber = false;
    const int id = name.toInt(&isNumber);
    m_topic = isNumber ? id : -1;
    if (QFile::exists(path)) {
        // "qrc" + ":/help/x.html" makes the URL "qrc:/help/x.html".
        txtTopic->setSource(QUrl("qrc" + path));
    } else {
        // The name is escaped before it goes into the HTML; the Contents link goes through the
        // anchorClicked handler like any other link.
        txtTopic->setHtml(QString("<h2>Help</h2><p>There is no help topic %1.</p><p><a href=\"contents.html\">Contents</a></p>")
                              .arg(name.toHtmlEscaped()));
    }
}

void frmHelp::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        close();
    else
        QWidget::keyPressEvent(event);
}

QString frmHelp::currentTitle() const
{
    return txtTopic->documentTitle();
}

void frmHelp::bringUp()
{
    // The first time over the window it helps with (or mid-screen); after that where the user
    // put it.
    if (!testAttribute(Qt::WA_Moved)) {
        const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
        const QScreen* s = owner ? owner->screen() : screen();
        const QRect room = s ? s->availableGeometry() : QRect();
        QRect r(QPoint(), frameGeometry().size());
        // Right and bottom are clamped before left and top, so a window bigger than the screen
        // area keeps its top-left corner visible.
        r.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center() : room.center());
        if (room.isValid()) {
            r.moveRight(std::min(r.right(), room.right()));
            r.moveBottom(std::min(r.bottom(), room.bottom()));
            r.moveLeft(std::max(r.left(), room.left()));
            r.moveTop(std::max(r.top(), room.top()));
        }
        move(r.topLeft());
    }
    show();
    raise();
    activateWindow();
}

void frmHelp::showTopic(int contextId)
{
    open(ContextIDs::topicPath(contextId));
    bringUp();
}

void frmHelp::showContents()
{
    open(":/help/contents.html");
    bringUp();
}

void frmHelp::showSearch(const QString& key)
{
    txtSearch->setText(key);
    // Setting the text refilters the list through textChanged. Contents is opened only when no
    // page has been shown yet, so a page already open stays.
    if (txtTopic->source().isEmpty())
        open(":/help/contents.html");
    bringUp();
    txtSearch->setFocus();
    txtSearch->selectAll();
}
