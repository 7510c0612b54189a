#pragma once
#include <QWidget>
#include "forms/WindowControls.h"

class QTextBrowser;

// The help window: the pages under resources/help, a contents page and a search over the
// pages' titles and key words.
class frmHelp : public QWidget
{
    Q_OBJECT
public:
    explicit frmHelp(QWidget* owner = nullptr);

    void showTopic(int contextId);
    void showContents();
    void showSearch(const QString& key);

    // The context number of the page shown; -1 for the contents and pages without a number.
    int currentTopic() const { return m_topic; }
    QString currentTitle() const;

    QTextBrowser* txtTopic = nullptr;
    QLineEdit* txtSearch = nullptr;
    QListWidget* lstTopics = nullptr;
    QPushButton* cmdContents = nullptr;
    QPushButton* cmdClose = nullptr;

protected:
    // Esc closes the help.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Page
    {
        QString path;
        QString title;
        QString keywords;
    };
    void loadIndex();
    void open(const QString& path);
    void filterTopics(const QString& text);
    void bringUp();

    QList<Page> m_pages;
    int m_topic = -1;
};
