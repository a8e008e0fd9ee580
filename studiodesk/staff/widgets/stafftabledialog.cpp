#include "studiodesk/staff/widgets/stafftabledialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/staff/widgets/rightsdialog.h"
#include "studiodesk/ui/dialogframe.h"

#include <QAbstractTableModel>
#include <QDialogButtonBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>

namespace sd::staff {

namespace {

constexpr int kDefaultWidthChars = 8;
constexpr int kRightsButtonWidth = 20;

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// The grid's view of the table. The table tells it every change through the observer
// calls, bracketing the structural ones, so the view never sees rows that are not there.
class StaffGridModel final : public QAbstractTableModel, public StaffTable::Observer {
public:
    StaffGridModel(StaffTable &table, StaffTableDialog *dialog)
        : QAbstractTableModel(dialog), m_table(table), m_dialog(dialog)
    {
        m_table.setObserver(this);
    }
    ~StaffGridModel() override { m_table.setObserver(nullptr); }

    // True while the rows are being inserted, removed or reordered; the view's reactions
    // to that are not moves of the user's.
    bool isChanging() const { return m_changing; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_table.rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : kTableColumnCount;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return m_table.cellText(index.row(), index.column());
        case Qt::TextAlignmentRole:
            if (index.column() == TableDwid || index.column() == TableAccess)
                return (Qt::AlignRight | Qt::AlignVCenter).toInt();
            return {};
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        if (orientation == Qt::Horizontal)
            return tableColumn(section).title;
        // The row indicator: the current row, and whether it is being edited or is new.
        if (section != m_table.currentRow())
            return QString();
        switch (m_table.state()) {
        case StaffTable::State::Insert:
            return QStringLiteral("*");
        case StaffTable::State::Edit:
            return QStringLiteral("I");
        case StaffTable::State::Browse:
            break;
        }
        return QStringLiteral("▶");
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        if (!index.isValid())
            return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!index.isValid() || role != Qt::EditRole)
            return false;
        // Called by the view as the editor closes: a grid edit, which may post the row it leaves.
        bool taken = false;
        runCommand([&] {
            taken = (index.row() == m_table.currentRow() || m_table.moveTo(index.row())) &&
                    m_table.setCell(index.column(), value.toString());
        });
        return taken;
    }

    void rowAboutToBeInserted(int row) override
    {
        m_changing = true;
        beginInsertRows(QModelIndex(), row, row);
    }
    void rowInserted(int) override
    {
        endInsertRows();
        m_changing = false;
        m_dialog->syncCursor();
    }
    void rowAboutToBeRemoved(int row) override
    {
        m_changing = true;
        beginRemoveRows(QModelIndex(), row, row);
    }
    void rowRemoved(int) override
    {
        endRemoveRows();
        m_changing = false;
        m_dialog->syncCursor();
    }
    void rowsAboutToBeReordered() override
    {
        m_changing = true;
        Q_EMIT layoutAboutToBeChanged();
    }
    void rowsReordered() override
    {
        Q_EMIT layoutChanged();
        m_changing = false;
    }
    void rowChanged(int row) override
    {
        Q_EMIT dataChanged(index(row, 0), index(row, kTableColumnCount - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, row, row);
    }
    void cursorChanged() override
    {
        if (m_table.rowCount() > 0)
            Q_EMIT headerDataChanged(Qt::Vertical, 0, m_table.rowCount() - 1);
        if (!m_changing)
            m_dialog->syncCursor();
    }

private:
    StaffTable &m_table;
    StaffTableDialog *m_dialog;
    bool m_changing = false;
};

// Cell editors: whole numbers for the staff number and the mask; the password typed
// hidden and taken only when something was typed, so opening and leaving its editor
// never touches the stored hash.
class StaffGridDelegate final : public QStyledItemDelegate {
public:
    explicit StaffGridDelegate(StaffTableDialog *dialog) : QStyledItemDelegate(dialog), m_dialog(dialog) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        if (index.column() == TableDwid || index.column() == TableAccess)
            editor->setValidator(new QIntValidator(INT_MIN, INT_MAX, editor));
        if (index.column() == TablePasswd)
            editor->setEchoMode(QLineEdit::Password);
        m_editor = editor;
        m_editorColumn = index.column();
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        // A password that is set starts as the mask, all selected: typing replaces it,
        // erasing it leaves no password, leaving it alone changes nothing.
        line->setText(index.data(Qt::EditRole).toString());
        line->selectAll();
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        if (index.column() == TablePasswd && !line->isModified())
            return;
        model->setData(index, line->text(), Qt::EditRole);
    }

    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override
    {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        // The "..." stays visible and clickable beside the mask being typed.
        if (index.column() == TableAccess)
            editor->resize(std::max(0, editor->width() - kRightsButtonWidth), editor->height());
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (m_editor == editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    // Takes what the open cell editor holds and closes it, before a command that reads
    // or moves the row.
    void finishEditing()
    {
        QWidget *editor = m_editor;
        if (!editor)
            return;
        m_editor = nullptr;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress && watched == m_editor) {
            auto *key = static_cast<QKeyEvent *>(event);
            if (isEnter(key)) {
                // Enter closes the editor with its text, as the grid does, and then
                // carries out the grid's Enter rule; Ctrl+Enter is the "...".
                runCommand([&] {
                    if (key->modifiers().testFlag(Qt::ControlModifier) && m_editorColumn == TableAccess)
                        m_dialog->editCurrentRights();
                    else {
                        finishEditing();
                        m_dialog->advanceOnEnter();
                    }
                });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    StaffTableDialog *m_dialog;
    mutable QPointer<QWidget> m_editor;
    mutable int m_editorColumn = -1;
};

// The grid asks the table before the cursor moves by mouse or key, since leaving a row
// may be refused; Enter, Esc and Ctrl+Enter carry the table's own rules.
class StaffGrid final : public QTableView {
public:
    explicit StaffGrid(StaffTableDialog *dialog) : QTableView(dialog), m_dialog(dialog) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex current = currentIndex();
        if (isEnter(event)) {
            runCommand([&] {
                if (event->modifiers().testFlag(Qt::ControlModifier) && current.column() == TableAccess)
                    m_dialog->editCurrentRights();
                else
                    m_dialog->advanceOnEnter();
            });
            // Taken here: passed on, it would press the dialog's buttons.
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            m_dialog->m_table->cancel();
            m_dialog->syncCursor();
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        const QModelIndex target = indexAt(event->position().toPoint());
        if (target.isValid() && !moveAllowed(target)) {
            event->accept();
            return;
        }
        QTableView::mousePressEvent(event);
    }

    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override
    {
        const QModelIndex target = QTableView::moveCursor(action, modifiers);
        if (target.isValid() && target != currentIndex() && !moveAllowed(target))
            return currentIndex();
        return target;
    }

    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QTableView::currentChanged(current, previous);
        runCommand([&] { m_dialog->gridCurrentChanged(current); });
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        m_dialog->placeRightsButton();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        m_dialog->placeRightsButton();
    }

private:
    // Leaving a row posts it; the cursor stays when that fails.
    bool moveAllowed(const QModelIndex &target)
    {
        bool moved = false;
        runCommand([&] { moved = m_dialog->mayMoveTo(target); });
        return moved;
    }

    StaffTableDialog *m_dialog;
};

StaffTableDialog::StaffTableDialog(data::Database &db, QWidget *owner)
    : QDialog(owner), m_table(std::make_unique<StaffTable>(db))
{
    ui::frameDialog(*this, QStringLiteral("fmPower"), QStringLiteral("员工信息"), ui::Sizing::Resizable);
    resize(820, 440);

    m_grid = new StaffGrid(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new StaffGridModel(*m_table, this);
    m_delegate = new StaffGridDelegate(this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegate(m_delegate);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    m_grid->horizontalHeader()->setSectionsClickable(true);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guarded(this, &StaffTableDialog::sortByColumn));
    connect(m_grid->horizontalHeader(), &QHeaderView::sectionResized, this, &StaffTableDialog::placeRightsButton);
    setColumnWidths();

    // A real button over the cell rather than one the delegate paints: it presses and
    // clicks as a button does, and stays beside the cell's editor, which leaves it room.
    // placeRightsButton takes its geometry from the cell's rectangle whenever that moves.
    m_rightsButton = new QToolButton(m_grid->viewport());
    m_rightsButton->setObjectName(QStringLiteral("btRights"));
    m_rightsButton->setText(QStringLiteral("..."));
    m_rightsButton->setFocusPolicy(Qt::NoFocus);
    m_rightsButton->hide();
    connect(m_rightsButton, &QToolButton::clicked, this, guarded(this, &StaffTableDialog::editCurrentRights));

    // The grid fills the window edge to edge; the buttons stand on the panel at its foot.
    auto *panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *buttons = new QDialogButtonBox(panel);
    buttons->setObjectName(QStringLiteral("buttons"));
    QPushButton *deleteButton =
        ui::addButton(*buttons, QStringLiteral("btDelete"), QStringLiteral("删除(&D)"), QDialogButtonBox::ActionRole);
    QPushButton *closeButton =
        ui::addButton(*buttons, QStringLiteral("btClose"), QStringLiteral("退出(&X)"), QDialogButtonBox::RejectRole);
    // Enter belongs to the grid; no button may take it as the dialog's default.
    for (QPushButton *b : {deleteButton, closeButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(deleteButton, &QPushButton::clicked, this, guarded(this, &StaffTableDialog::deleteCurrentRow));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->addWidget(buttons);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_grid, 1);
    layout->addWidget(panel);

    syncCursor();
    m_grid->setFocus(Qt::OtherFocusReason);
}

// The grid, its model and its delegate work on the table, so they go before it does. A
// row still being edited goes with the table, unwritten.
StaffTableDialog::~StaffTableDialog()
{
    delete m_grid;
    m_grid = nullptr;
    m_rightsButton = nullptr;
    delete m_model;
    delete m_delegate;
}

void StaffTableDialog::setColumnWidths()
{
    const QFontMetrics metrics(m_grid->font());
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < kTableColumnCount; ++c) {
        const int chars = tableColumn(c).widthChars > 0 ? tableColumn(c).widthChars : kDefaultWidthChars;
        m_grid->setColumnWidth(c, chars * charWidth + 8);
    }
}

bool StaffTableDialog::mayMoveTo(const QModelIndex &index)
{
    if (m_syncing)
        return true;
    // When the table agrees, the grid moves (and selects) by itself; moving it here first
    // would make the click land on a selected cell, which opens the cell editor.
    m_syncing = true;
    bool moved = true;
    if (index.row() != m_table->currentRow())
        moved = m_table->moveTo(index.row());
    if (moved && index.column() != m_table->selectedColumn())
        moved = m_table->selectColumn(index.column());
    m_syncing = false;
    if (!moved)
        syncCursor();
    return moved;
}

void StaffTableDialog::gridCurrentChanged(const QModelIndex &current)
{
    if (m_syncing || m_model->isChanging())
        return;
    if (current.isValid() && (current.row() != m_table->currentRow() || current.column() != m_table->selectedColumn()))
        mayMoveTo(current);
    syncCursor();
}

void StaffTableDialog::syncCursor()
{
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_table->currentRow();
    const QModelIndex target = row >= 0 ? m_model->index(row, m_table->selectedColumn()) : QModelIndex();
    if (m_grid->currentIndex() != target) {
        m_grid->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        if (target.isValid())
            m_grid->scrollTo(target);
    }
    m_syncing = false;
    placeRightsButton();
}

void StaffTableDialog::placeRightsButton()
{
    if (!m_rightsButton || !m_grid)
        return;
    const QModelIndex current = m_grid->currentIndex();
    const QRect cell = current.isValid() ? m_grid->visualRect(current) : QRect();
    if (current.column() != TableAccess || cell.isEmpty()) {
        m_rightsButton->hide();
        return;
    }
    m_rightsButton->setGeometry(cell.right() - kRightsButtonWidth + 1, cell.top(), kRightsButtonWidth, cell.height());
    m_rightsButton->show();
    m_rightsButton->raise();
}

void StaffTableDialog::advanceOnEnter()
{
    m_table->enter();
    syncCursor();
}

void StaffTableDialog::sortByColumn(int column)
{
    m_delegate->finishEditing();
    m_table->sortBy(column);
    syncCursor();
}

void StaffTableDialog::editCurrentRights()
{
    // A mask typed into the cell counts before the editor opens on it.
    m_delegate->finishEditing();
    m_table->rightsButton([this](std::uint32_t mask) { return editRights(mask, this); });
    syncCursor();
}

void StaffTableDialog::deleteCurrentRow()
{
    m_delegate->finishEditing();
    m_table->deleteCurrent();
    syncCursor();
}

} // namespace sd::staff
