#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "links/OEMpartsLink.h"
#include "links/PartLookupLink.h"

// The OEM price lookup: one part of the maker's price list by maker and part number, its
// description and marked-up price. Opened from a job window it copies the part into that window's
// grid (the word in txtSourceForm names the window); from the start window it only shows prices.
class frmOEMparts : public XwChildWindow, public PartLookupLink, public OEMpartsLink
{
    Q_OBJECT
public:
    explicit frmOEMparts(QWidget* parent = nullptr);

    QComboBox* cboMfr = nullptr;
    QLineEdit* txtPartNum = nullptr;
    QLineEdit* txtDescrip = nullptr; // over the grid's description cell; entering it searches
    QTableView* grdOEM = nullptr;
    QLabel* lblInfo_2 = nullptr;
    QPushButton* cmdCopy = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdExit = nullptr;
    QLineEdit* txtSourceForm = nullptr; // hidden: the opener's word

    void setSourceForm(const QString& word) override;
    void showCopy(bool shown) override;

public:
    // Placement, age test and maker list; a failure closes the window.
    void Form_Load() override;

public slots:
    // False (after its message) when the price data has no date: the window must not open.
    bool TestDatabaseAge();
    void Search4Part();
    void cmdCopy_Click();
    void cmdReset_Click();
    void cmdExit_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartHandOff::Target m_target; // the window the lookup was opened for
    void showResult(const QStringList& cells);
    void searchedBoxChanged();

    QString m_mfrText; // what the maker box's type-ahead settled on
    double m_price = 0;
    bool m_found = false;
    QString m_foundMfr;
    QString m_foundPart;
};
