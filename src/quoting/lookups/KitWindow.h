#pragma once
#include "PartHandOff.h"
#include "XwChildWindow.h"
#include "forms/WindowControls.h"

#include <QList>
#include <QStringList>

class QVBoxLayout;

namespace platform {
class Sheet;
}

// What the kit lookup and the kit search share: the grid of kits found, the panel with one kit's
// contents under it, the current kit and its description, and the kit handed to a job window.
class KitWindow : public XwChildWindow
{
    Q_OBJECT
public:
    platform::SheetView* grdKits = nullptr;
    QWidget* picContents = nullptr;
    QLabel* lblContents = nullptr;
    platform::SheetView* grdContents = nullptr;

    platform::Sheet& kitSheet() const;
    platform::Sheet& contentsSheet() const;
    QString currentKit() const { return m_kit; }
    QString kitDescription() const { return m_description; }

public slots:
    // A click on a kit row (rows and columns from 1).
    virtual void grdKits_Click(int row, int col) = 0;

protected:
    using XwChildWindow::XwChildWindow;

    // The kit grid and the hidden contents panel, made here so that they come next in the
    // window's Tab order. A double click on a kit row clicks it and asks for its contents.
    void addKitPanes(QVBoxLayout* layout, int kitColumns);
    virtual void kitContentsAsked() = 0;
    // Headings and widths (in characters) of the kit grid; the contents grid's are the same in
    // both windows.
    void setUpKitGrids(const QStringList& headings, const QList<double>& widths);

    // The current kit's contents shown in the panel; false when it has none (the message is
    // given and the current kit becomes "0").
    bool showContents();
    // The contents panel emptied and hidden.
    void eraseContents();
    // The contents on paper, headed by the kit number; a failing printer is let go.
    void printContents();
    // The kit handed to the job window with that word, confirmed only when it went in; the focus
    // goes back to the kit grid.
    void handKitToJob(const QString& kit, const QString& word);

    QString m_kit;
    QString m_description;
    // The window the lookup was opened for (its word's registration then).
    PartHandOff::Target m_target;
    int m_lastRow = 0;
    int m_lastCol = 0;

private:
    platform::Sheet* m_kits = nullptr;
    platform::Sheet* m_contents = nullptr;
};
