#include "frmAbout.h"

#include "platform/Twips.h"
#include "XwSupprt.h"
#include "XwVersion.h"
#include "Xwdeclr.h"
#include "platform/Folders.h"
#include "platform/MessageBoxes.h"
#include "platform/ProgramTitle.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The flags give only a title bar and a close button, with a fixed-size border.
frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName("frmAbout");
    setModal(true);

    picIcon = new QLabel(this);
    picIcon->setObjectName("picIcon");
    // The icon is drawn from the resource at 48 by 48 pixels.
    picIcon->setPixmap(QIcon(":/images/xwplus.svg").pixmap(48, 48));
    lblTitle = new QLabel(this);
    lblTitle->setObjectName("lblTitle");
    QFont tf = lblTitle->font();
    // The title is 8 points larger than the default label font, and bold.
    tf.setPointSize(tf.pointSize() + 8);
    tf.setBold(true);
    lblTitle->setFont(tf);
    lblVersion = new QLabel(this);
    lblVersion->setObjectName("lblVersion");
    lblCopyright = new QLabel(this);
    lblCopyright->setObjectName("lblCopyright");
    lblPath = new QLabel(this);
    lblPath->setObjectName("lblPath");
    lblPath->setWordWrap(true);
    lblDisclaimer = new QLabel(
        "Warning: this computer program is protected by copyright law and international treaties. "
        "Unauthorized reproduction or distribution of this program, or any portion of it, may result "
        "in severe civil and criminal penalties.",
        this);
    lblDisclaimer->setObjectName("lblDisclaimer");
    lblDisclaimer->setWordWrap(true);

    cmdOK = new QPushButton("OK", this);
    cmdOK->setObjectName("cmdOK");
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    cmdSysInfo = new QPushButton("&System Info...", this);
    cmdSysInfo->setObjectName("cmdSysInfo");
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    // Each call makes a new sunken horizontal line; the two added in a row below form a double
    // rule between the texts and the buttons.
    auto etched = [this] {
        auto* line = new QFrame(this);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        return line;
    };
    auto* text = new QVBoxLayout;
    text->addWidget(lblTitle);
    text->addWidget(lblVersion);
    text->addWidget(lblCopyright);
    text->addWidget(lblPath);
    auto* top = new QHBoxLayout;
    top->addWidget(picIcon, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdSysInfo);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addLayout(buttons);
    auto* main = new QVBoxLayout(this);
    main->addLayout(top);
    main->addWidget(etched());
    main->addWidget(etched());
    main->addLayout(bottom);
    // The size is at least 5730 by 3555 twips, grown to the layout's size hint taken here. At this
    // point only the disclaimer holds text; the texts Form_Load sets later do not resize the
    // dialog.
    setFixedSize(Twips::size(5730, 3555).expandedTo(sizeHint()));
}

void frmAbout::Form_Load()
{
    Xwdeclr::CenterForm(this);
    setWindowTitle("About " + platform::programTitle());
    lblTitle->setText(XwVersion::ProductName);
    lblCopyright->setText(XwVersion::LegalCopyright);
    // For example Major 3, Minor 1 and Revision 7 give "Version 3.1.7".
    lblVersion->setText(QString("Version %1.%2.%3").arg(XwVersion::Major).arg(XwVersion::Minor).arg(XwVersion::Revision));
    lblPath->setText("Application Path = " + platform::programFolder());
}

void frmAbout::StartSysInfo()
{
    platform::msgBox("System Information Is Unavailable At This Time");
}

void frmAbout::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The event goes to XwSupprt::OfferScreenPrint, which decides what a double click does.
    XwSupprt::OfferScreenPrint(this, event);
}
