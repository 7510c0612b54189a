/*
 * Builds the Conversion dialog and drives one conversion run from it. The constructor makes one
 * group box per entry of conversion::frames(), each with a path box, a browse button and that
 * frame's check boxes. It also hooks the run's status and row callbacks to the two labels. Import
 * gathers every path and tick state, then calls ConversionRun::run on the caller's thread with the
 * buttons disabled. A failed run then gets its error box. The rowsRead callback pumps events
 * between blocks, so the window stays live while run() has not returned.
 */
#include "frmConversion.h"

#include "DbConnection.h"
#include "frmAdmin.h"

#include "forms/DbErrorBox.h"
#include "platform/FileDialogs.h"
#include "platform/Folders.h"
#include "platform/InstallationSettings.h"
#include "platform/ScrollingContents.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

void frmConversion::registerWindow()
{
    frmAdmin::registerWindow(XwWindows::Window::frmConversion, [](QWidget* parent) { return new frmConversion(parent); });
}

QString frmConversion::defaultFolder()
{
    const QString configured = platform::installation().value(QStringLiteral("folders"), QStringLiteral("conversion"));
    return configured.isEmpty() ? platform::dataFolder() : configured;
}

frmConversion::frmConversion(QWidget* parent) : RunDialog(parent), m_run(launcher::DbConnection())
{
    setObjectName(QStringLiteral("frmConversion"));
    setWindowTitle(QStringLiteral("Conversion"));

    // frames() must hold at least kFrames entries, because the loop indexes it from 0 to kFrames -
    // 1 without a check.
    const QList<conversion::Frame>& frames = conversion::frames();
    const QDir folder(defaultFolder());
    auto* grid = new QGridLayout;
    for (int i = 0; i < kFrames; ++i) {
        const conversion::Frame& f = frames[i];
        frame[i] = new QGroupBox(f.caption, this);
        frame[i]->setObjectName(i < 6 ? QStringLiteral("Frame1_%1").arg(i) : QStringLiteral("Frame2"));
        Label1[i] = new QLabel(f.label, frame[i]);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        txtFile[i] = new QLineEdit(QDir::toNativeSeparators(folder.filePath(f.defaultFile)), frame[i]);
        txtFile[i]->setObjectName(QStringLiteral("txtFile_%1").arg(i));
        txtFile[i]->setMinimumWidth(pathBoxWidth(txtFile[i]));
        Label1[i]->setBuddy(txtFile[i]);
        cmdBrowse[i] = new QPushButton(QStringLiteral("..."), frame[i]);
        cmdBrowse[i]->setObjectName(QStringLiteral("cmdBrowse_%1").arg(i));
        cmdBrowse[i]->setAutoDefault(false);
        // The button is just wide enough for its "..." text plus 24 pixels of margin, so the path
        // box takes the rest of the row.
        cmdBrowse[i]->setFixedWidth(cmdBrowse[i]->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 24);
        // i is captured by value, so each button browses for its own frame's path box.
        connect(cmdBrowse[i], &QPushButton::clicked, this, [this, i] { cmdBrowse_Click(i); });

        auto* inner = new QVBoxLayout(frame[i]);
        inner->addWidget(Label1[i]);
        auto* pathRow = new QHBoxLayout;
        pathRow->addWidget(txtFile[i], 1);
        pathRow->addWidget(cmdBrowse[i]);
        inner->addLayout(pathRow);
        auto* boxes = new QGridLayout;
        for (int b = 0; b < f.boxes.size(); ++b) {
            auto* c = new QCheckBox(f.boxes[b].caption, frame[i]);
            // Each box is named after its frame's boxArray and its position in it, so the boxes of
            // one frame form one named array.
            c->setObjectName(QStringLiteral("%1_%2").arg(f.boxArray).arg(b));
            chk[i] << c;
            // Boxes fill two columns row by row: box 3 lands at row 1, column 1.
            boxes->addWidget(c, b / 2, b % 2);
        }
        inner->addLayout(boxes);
        inner->addStretch(1);
        // Frames fill a two-column grid: with seven frames, frame 6 sits alone at row 3, column 0.
        grid->addWidget(frame[i], i / 2, i % 2);
    }

    cmdImport = new QPushButton(QStringLiteral("Import"), this);
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setAutoDefault(false);
    cmdExit = new QPushButton(QStringLiteral("E&xit"), this);
    cmdExit->setObjectName(QStringLiteral("cmdExit"));
    cmdExit->setAutoDefault(false);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont big = lblStatus->font();
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblStatus->setFont(big);
    lblStatus->setMinimumWidth(280);
    lblRows = new QLabel(this);
    lblRows->setObjectName(QStringLiteral("lblRows"));
    lblRows->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblRows->setMinimumWidth(140);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblStatus, 1);
    bottom->addWidget(lblRows);
    bottom->addSpacing(16);
    bottom->addWidget(cmdImport);
    bottom->addWidget(cmdExit);
    auto* all = new QVBoxLayout(this);
    all->addLayout(grid);
    all->addLayout(bottom);

    connect(cmdImport, &QPushButton::clicked, this, &frmConversion::cmdImport_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConversion::cmdExit_Click);
    platform::fitOnScreen(this);

    m_run.status = [this](const QString& text) {
        lblStatus->setText(text);
        // The run keeps the event loop busy until it returns, so the label is painted at once
        // instead of waiting for a paint event.
        lblStatus->repaint();
    };
    // The buttons are disabled and Esc refused while a run goes, so events may run between blocks
    // of rows without starting anything twice.
    m_run.rowsRead = [this](qint64 rows) {
        // The English locale groups thousands with commas: 1234567 shows as "1,234,567 rows".
        lblRows->setText(QStringLiteral("%1 rows").arg(QLocale(QLocale::English).toString(rows)));
        QCoreApplication::processEvents();
    };
}

frmConversion::~frmConversion() = default;

void frmConversion::setRunning(bool on)
{
    m_running = on;
    for (QPushButton* b : cmdBrowse)
        b->setEnabled(!on);
    cmdImport->setEnabled(!on);
    cmdExit->setEnabled(!on);
}

void frmConversion::cmdImport_Click()
{
    // processEvents() inside a run can deliver a queued click, so this flag stops a second run
    // from starting inside the first.
    if (m_running)
        return;
    // Paths and tick states are read before the run starts, so the run works from one fixed
    // snapshot of the form.
    QStringList paths;
    QList<QList<bool>> ticked;
    for (int i = 0; i < kFrames; ++i) {
        paths << txtFile[i]->text();
        QList<bool> t;
        for (QCheckBox* c : chk[i])
            t << (c->checkState() == Qt::Checked);
        ticked << t;
    }
    // The button pressed is disabled during the run; it takes the focus back after it.
    const QPointer<QWidget> pressed = focusWidget();
    setRunning(true);
    lblRows->clear();
    // The wait cursor is restored before any error box, so the box is not shown under a busy
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool done = m_run.run(paths, ticked);
    QApplication::restoreOverrideCursor();
    // failure() is dereferenced only when run() reports false, which this code takes to mean a
    // failure was recorded.
    if (!done)
        showFailure(*m_run.failure());
    setRunning(false);
    // QPointer becomes null if the focused widget was destroyed during the run, so focus is only
    // restored to a live widget.
    if (pressed)
        pressed->setFocus();
}

void frmConversion::showFailure(const ConversionRun::Failure& failure)
{
    // The failure's source goes into the box between the error's number and its description.
    forms::showDbError(failure.error, {forms::DbErrorForm::NumberSourceDescription, {}, platform::Icon::None, failure.source});
}

void frmConversion::cmdExit_Click()
{
    reject();
}

void frmConversion::cmdBrowse_Click(int index)
{
    // A cancelled dialog gives nothing back, and the box keeps its text.
    const QString chosen = platform::fileDialogs().openFile(QStringLiteral("Conversion"), txtFile[index]->text(),
                                                            QStringLiteral("*.mdb|*.[mM][dD][bB]"));
    if (!chosen.isEmpty())
        txtFile[index]->setText(QDir::toNativeSeparators(chosen));
}
