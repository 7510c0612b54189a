#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"
#include "links/LineItemLink.h"

namespace forms {
class RecordSetModel;
}

// The dealer line-item picker: lists the dealer's own items and hands the chosen one to the job
// window that opened it.
class frmLineItem : public XwChildWindow, public LineItemLink
{
    Q_OBJECT
public:
    explicit frmLineItem(QWidget* parent = nullptr);

    QTableView* grdLineItems = nullptr;
    QPushButton* cmdOrder = nullptr;
    QPushButton* cmdExit = nullptr;

    void ShowDlrLineQuoteMode(const QString& sourceWord) override;
    QString sourceWord() const { return m_source; }
    // The items listed, as the grid shows them.
    const forms::RecordSetModel* items() const { return m_items; }

public:
    void Form_Load() override;

public slots:
    // A click on an item row (rows from 0).
    void grdLineItems_Click(int row);
    void cmdOrder_Click();
    void cmdExit_Click();

protected:
    void escapePressed() override;

private:
    QString m_source;
    PartHandOff::Target m_target; // the window the picker was opened for
    forms::RecordSetModel* m_items = nullptr;
};
