#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/search/quickquery.h"

#include <QDialog>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace sd::search {

// "快速查找": the orders sp_query_quick finds for the text typed into the tool bar's combo
// box, from which the user picks one.
class QuickFindDialog final : public QDialog {
    Q_OBJECT
public:
    // Runs the search at once. `orderDwid` receives the chosen order number on OK and is
    // left as it is otherwise. A database error during the search goes to the
    // application-wide handler; the dialog then opens without rows.
    QuickFindDialog(data::Database &db, const QString &searchText, int &orderDwid, QWidget *owner = nullptr);

    // The number OK returned; nullopt before OK and after Cancel.
    std::optional<int> chosen() const { return m_chosen; }
    // The order number of the selected row; nullopt when none is selected.
    std::optional<int> selectedDwid() const;

private:
    void listHits(data::Database &db, const QString &searchText);
    void sortByColumn(int column);
    void enableOkForSelection();
    void takeDoubleClickedRow();
    void acceptSelectedOrder();

    QTreeWidget *m_hitList = nullptr;
    QLabel *m_countLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    int &m_orderDwid;
    std::optional<int> m_chosen;
    // The hits in display order, beside the list's items.
    std::vector<QuickHit> m_hits;
    QuickHitSort m_sort;
};

} // namespace sd::search
