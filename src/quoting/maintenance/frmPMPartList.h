#pragma once
#include "XwWindows.h"
#include "forms/WindowControls.h"
#include "links/PMPartListLink.h"

#include <QDialog>

namespace platform {
class Sheet;
class SheetView;
} // namespace platform

// The blank PM parts form: the generic template's lines per level, each section followed by ten
// empty rows, printed for a technician to write maker and part numbers on by hand.
class frmPMPartList : public QDialog, public XwWindows::Loadable, public PMPartListLink
{
    Q_OBJECT
public:
    explicit frmPMPartList(QWidget* parent = nullptr);

    platform::SheetView* F1PartList = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdExit = nullptr;

    // The print header; "&B&CPM Part Listing" after loading.
    QString WhatFor() const { return m_whatFor; }
    void setWhatFor(const QString& text) override { m_whatFor = text; }
    platform::Sheet& sheet() const { return *m_sheet; }

    static constexpr int EmptyRows = 10;

public:
    void Form_Load() override;

public slots:
    void cmdPrint_Click();
    void cmdExit_Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Lays out one level's section from row on; returns the row of its last line.
    int LayoutSection(int row, const QString& level, const QString& heading);

    platform::Sheet* m_sheet = nullptr;
    QString m_whatFor;
};
