#pragma once
#include "SpecialJob.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

#include <QHash>
#include <QSet>

// The tire lookup of a tire job: type, size and rim narrow the tire table; each tire added goes
// into the current job as a pair. The window also takes the job's tire labour and environmental
// charges, stored when it closes.
class frmTireSel : public XwChildWindow
{
    Q_OBJECT
public:
    explicit frmTireSel(QWidget* parent = nullptr);

    QListWidget* lstType = nullptr;
    QListWidget* lstTireSize = nullptr;
    QListWidget* lstRimSize = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblTireSize = nullptr;
    QLabel* lblRimSize = nullptr;
    platform::SheetView* F1Book1 = nullptr;
    QLineEdit* txtMounting = nullptr;
    QLineEdit* txtEnviron = nullptr;
    QLabel* lblTireCount = nullptr;
    QLabel* lblAdded = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdRestart = nullptr;
    QPushButton* cmdCalc = nullptr;
    QPushButton* cmdExit = nullptr;

    // The calculator to start: the installation's setting, else the first desktop calculator on
    // the search path; empty when there is none.
    static QString CalculatorProgram();

public:
    void Form_Load() override;

public slots:
    void GetTireTypes();
    void lstType_Click(int row);
    void lstTireSize_Click(int row);
    void lstRimSize_Click(int row);
    void GetRemainingTireSpecs();
    void LookupTireDescriptions();
    // A description of code words spelled out from the tire codes.
    QString LookupTireCodes(const QString& description);
    void ShowTireCount();
    void cmdAdd_Click();
    void cmdRestart_Click();
    void cmdCalc_Click();
    void cmdExit_Click();

protected:
    void escapePressed() override { cmdExit_Click(); }

private:
    SpecialJob m_job{this};
    // Reads the codes the descriptions may use that were not asked for before.
    void ReadTireCodes(const QStringList& descriptions);

    QHash<QString, QString> m_codes; // tire code (as compared) to its description
    QSet<QString> m_codesAsked;      // words looked up, as codes compare
};
