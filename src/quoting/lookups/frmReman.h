#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "links/PartLookupLink.h"

// The remanufactured parts lookup: parts found by their own number or by the number of the new
// part they replace, with cost and core charge marked up; a job window that opened it gets the
// chosen part and, separately, its core charge.
class frmReman : public XwChildWindow, public PartLookupLink
{
    Q_OBJECT
    // Also settable by name, as the property "SourceForm".
    Q_PROPERTY(QString SourceForm MEMBER SourceForm)
public:
    explicit frmReman(QWidget* parent = nullptr);

    // The opener's word ("JobCust", "JobForm", "CustmJob"), read when a part is added.
    QString SourceForm;
    void setSourceForm(const QString& word) override
    {
        SourceForm = word;
        m_target = PartHandOff::target(word);
    }

    QLineEdit* txtReman = nullptr;
    QLineEdit* txtNew = nullptr;
    QPushButton* cmdSearch = nullptr;
    QTableView* grdReman = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdCore = nullptr;
    QPushButton* cmdExit = nullptr;

    // The number a search entry stands for: its leading number, written in full digits.
    static QString RemanSearchNumber(const QString& entry);
    static QString NewPartSearchNumber(const QString& entry);

public:
    void Form_Load() override;

public slots:
    void cmdSearch_Click();
    void DoRemanSearch();
    void DoNewSearch();
    void ClearDisplayGrid();
    void DeleteFirstLine();
    void grdReman_Click(int row);
    void cmdAdd_Click();
    void cmdCore_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PartHandOff::Target m_target; // the window the lookup was opened for
    enum class By { RemanNumber, NewPartNumber };
    void search(By by, const QString& number);
    int chosenRow() const;
    bool handOver(const QString& partNum, const QString& descrip, const QString& price);

    int m_chosen = -1;
    QList<QStringList> m_rows; // as the grid shows them
};
