#pragma once
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QVariantMap>
#include <functional>

namespace launcherfixture {

// A program folder of its own with empty executable files in place of the suite's programs, and
// the suite's modules.
class ProgramFolder
{
public:
    explicit ProgramFolder(const QStringList& programs = {});
    ~ProgramFolder();
    QString path() const { return m_dir.path(); }
    QString file(const QString& name) const { return m_dir.filePath(name); }
    void add(const QString& fileName);
    void remove(const QString& fileName);

private:
    QTemporaryDir m_dir;
};

// Writes a user as the installation and user maintenance do (the password as its hash); rights
// not named are 0, a right given as a null QVariant is stored without a value. Returns the ID.
int addUser(const QSqlDatabase& conn, const QString& login, const QString& name, const QString& password,
            const QVariantMap& rights = {});

// Every column of the user's row; empty when there is none.
QVariantMap readUser(const QSqlDatabase& conn, const QString& login);
int userCount(const QSqlDatabase& conn);

// Replaces running a modal window: records each window and hands it to the test's step, if any.
// The window is shown while the step runs.
class ModalRecorder
{
public:
    ModalRecorder();
    ~ModalRecorder();
    std::function<void(QDialog&)> step;
    struct Seen
    {
        QString objectName;
        QWidget* parent = nullptr;
        bool connectionOpen = false;
    };
    QList<Seen> seen;
};

} // namespace launcherfixture
