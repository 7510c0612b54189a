#pragma once
#include "XwChildWindow.h"
#include "forms/RecordBinding.h"
#include "forms/WindowControls.h"

#include <QList>

// The dealer's own data: mark-up, letter texts, address and the rates of the four rate zones, in
// the one row of DLRDATA. Administrators open it from the start window; saving checks the row
// version against other workstations.
class frmDlrInfo : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmDlrInfo(QWidget* parent = nullptr);

    QLabel* lblWarning = nullptr;
    QTabWidget* tabDealer = nullptr;
    // "&Mark-up"
    QLineEdit* txtMarkup = nullptr;
    QLineEdit* txtResell = nullptr;
    // "&Opening Lines"
    QPlainTextEdit* txtOpening = nullptr;
    // "&Closing Lines"
    QLineEdit* txtClosing = nullptr;
    QPlainTextEdit* txtLastLine = nullptr;
    // "&Dealer Info."
    QLineEdit* txtDealership = nullptr;
    QLineEdit* txtAddress = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtState = nullptr;
    QLineEdit* txtZip = nullptr;
    QLineEdit* txtRep = nullptr;
    QLineEdit* txtRepTitle = nullptr;
    QLineEdit* txtPhone = nullptr;
    QLineEdit* txtFax = nullptr;
    // "Service Ra&tes": index 0 to 3 is zone 1 to 4
    QList<QLineEdit*> txtServRate;
    QList<QLineEdit*> txtTrvlRate;
    QList<QLineEdit*> txtTransRate;
    QList<QLineEdit*> txtPMrate;
    QLineEdit* txtBasicTime = nullptr;
    QLineEdit* txtPlusTime = nullptr;
    QLineEdit* txtCompTime = nullptr;
    // Below the pages
    QPushButton* cmdExit = nullptr;
    QPushButton* cmdSave = nullptr;

    // The row version of the row as last read ("0x" and 16 hex digits); empty when there was none.
    QString rowVersionText() const;

    static QString warningText();
    // What the last-paragraph box gets when the dealer record has none.
    static QString defaultLastParagraph();

public:
    // Places the window in the frame, writes the warning and reads the dealer record.
    void Form_Load() override;

public slots:
    // Reads the dealer record into the boxes; without a record the boxes stay as they are.
    void GetDlrInfo();
    // Writes the boxes into the dealer record when nobody changed it since it was read. True when
    // saved. A box the record cannot take is shown and gets the focus, every edit kept; when the
    // record changed meanwhile or the database failed, the reason is shown and the record read again.
    bool SaveDlrInfo();
    // Every empty text box gets one blank.
    void ScanForNullTextBoxes();
    void cmdSave_Click();
    void cmdExit_Click();
    // Keeps the resale example in step with the mark-up box.
    void txtMarkup_Change();

protected:
    void escapePressed() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bindBoxes();
    QList<QLineEdit*> numberBoxes() const;

    forms::RecordBinding m_record;
};
