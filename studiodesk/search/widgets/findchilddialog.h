#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/search/findquery.h"

#include <QDialog>
#include <QList>

class QCheckBox;
class QComboBox;

namespace sd::search {

// "查找": the age group and the sex of the children whose orders the find command lists.
// Every dialog opens in the same state; nothing of an earlier search is kept.
class FindChildDialog final : public QDialog {
    Q_OBJECT
public:
    explicit FindChildDialog(data::Database &db, QWidget *owner = nullptr);

    // What the controls select now.
    FindCriteria criteria() const;
    // Whether only orders whose photo folder still exists are to be listed.
    bool onlyWithPhotos() const;
    // The orders OK found, newest shoot first; empty before OK.
    const QList<int> &foundOrders() const { return m_found; }

private:
    // Runs the search and closes with OK. A database error leaves the dialog open and
    // reaches the caller's handler.
    void searchAndAccept();

    data::Database &m_db;
    QComboBox *m_ageCombo = nullptr;
    QComboBox *m_sexCombo = nullptr;
    QCheckBox *m_onlyWithPhotosCheck = nullptr;
    QList<int> m_found;
};

} // namespace sd::search
