#include "studiodesk/staff/widgets/stafftabledialog.h"

#include "studiodesk/core/command.h"
#include "studiodesk/staff/widgets/rightsdialog.h"

#include <QAbstractTableModel>
#include <QEvent>
#include <QFontMetrics>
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

constexpr int kPanelHeight = 45;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kButtonTop = 10;
constexpr int kCloseFromRight = 95;
constexpr int kDeleteFromRight = 185;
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
    StaffGridModel(StaffTable &table, StaffTableDialog *power)
        : QAbstractTableModel(power), m_table(table), m_power(power)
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
        m_power->syncCursor();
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
        m_power->syncCursor();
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
            m_power->syncCursor();
    }

private:
    StaffTable &m_table;
    StaffTableDialog *m_power;
    bool m_changing = false;
};

// Cell editors: whole numbers for the staff number and the mask; the password typed
// hidden and taken only when something was typed, so opening and leaving its editor
// never touches the stored hash.
class StaffGridDelegate final : public QStyledItemDelegate {
public:
    explicit StaffGridDelegate(StaffTableDialog *power) : QStyledItemDelegate(power), m_power(power) {}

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
                        m_power->DBGrid1EditButtonClick();
                    else {
                        finishEditing();
                        m_power->DBGrid1Enter();
                    }
                });
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(watched, event);
    }

private:
    StaffTableDialog *m_power;
    mutable QPointer<QWidget> m_editor;
    mutable int m_editorColumn = -1;
};

// The grid asks the table before the cursor moves by mouse or key, since leaving a row
// may be refused; Enter, Esc and Ctrl+Enter carry the table's own rules.
class StaffGrid final : public QTableView {
public:
    explicit StaffGrid(StaffTableDialog *power) : QTableView(power), m_power(power) {}

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex current = currentIndex();
        if (isEnter(event)) {
            runCommand([&] {
                if (event->modifiers().testFlag(Qt::ControlModifier) && current.column() == TableAccess)
                    m_power->DBGrid1EditButtonClick();
                else
                    m_power->DBGrid1Enter();
            });
            // Taken here: passed on, it would press the dialog's buttons.
            event->accept();
            return;
        }
        if (event->key() == Qt::Key_Escape) {
            m_power->m_table->cancel();
            m_power->syncCursor();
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
        runCommand([&] { m_power->gridCurrentChanged(current); });
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QTableView::resizeEvent(event);
        m_power->placeRightsButton();
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        m_power->placeRightsButton();
    }

private:
    // Leaving a row posts it; the cursor stays when that fails.
    bool moveAllowed(const QModelIndex &target)
    {
        bool moved = false;
        runCommand([&] { moved = m_power->mayMoveTo(target); });
        return moved;
    }

    StaffTableDialog *m_power;
};

StaffTableDialog::StaffTableDialog(data::Database &db, QWidget *owner)
    : QDialog(owner), m_table(std::make_unique<StaffTable>(db))
{
    setObjectName(QStringLiteral("fmPower"));
    setWindowTitle(QStringLiteral("员工信息"));
    resize(820, 440);

    m_grid = new StaffGrid(this);
    DBGrid1 = m_grid;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_model = new StaffGridModel(*m_table, this);
    m_delegate = new StaffGridDelegate(this);
    DBGrid1->setModel(m_model);
    DBGrid1->setItemDelegate(m_delegate);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    DBGrid1->horizontalHeader()->setSectionsClickable(true);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            guarded(this, &StaffTableDialog::DBGrid1TitleClick));
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, &StaffTableDialog::placeRightsButton);
    setColumnWidths();

    btRights = new QToolButton(DBGrid1->viewport());
    btRights->setObjectName(QStringLiteral("btRights"));
    btRights->setText(QStringLiteral("..."));
    btRights->setFocusPolicy(Qt::NoFocus);
    btRights->hide();
    connect(btRights, &QToolButton::clicked, this, guarded(this, &StaffTableDialog::DBGrid1EditButtonClick));

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kPanelHeight);
    Panel1->installEventFilter(this);
    btDelete = new QPushButton(QStringLiteral("删除(&D)"), Panel1);
    btDelete->setObjectName(QStringLiteral("btDelete"));
    btClose = new QPushButton(QStringLiteral("退出(&X)"), Panel1);
    btClose->setObjectName(QStringLiteral("btClose"));
    // Enter belongs to the grid; no button may take it as the dialog's default.
    for (QPushButton *b : {btDelete, btClose}) {
        b->setAutoDefault(false);
        b->setDefault(false);
        b->resize(kButtonWidth, kButtonHeight);
    }
    connect(btDelete, &QPushButton::clicked, this, guarded(this, &StaffTableDialog::btDeleteClick));
    connect(btClose, &QPushButton::clicked, this, &StaffTableDialog::btCloseClick);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(Panel1);

    syncCursor();
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

// The grid, its model and its delegate work on the table, so they go before it does. A
// row still being edited goes with the table, unwritten.
StaffTableDialog::~StaffTableDialog()
{
    delete m_grid;
    m_grid = nullptr;
    DBGrid1 = nullptr;
    btRights = nullptr;
    delete m_model;
    delete m_delegate;
}

void StaffTableDialog::setColumnWidths()
{
    const QFontMetrics metrics(DBGrid1->font());
    const int charWidth = metrics.horizontalAdvance(QLatin1Char('0'));
    for (int c = 0; c < kTableColumnCount; ++c) {
        const int chars = tableColumn(c).widthChars > 0 ? tableColumn(c).widthChars : kDefaultWidthChars;
        DBGrid1->setColumnWidth(c, chars * charWidth + 8);
    }
}

bool StaffTableDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Panel1 && event->type() == QEvent::Resize)
        Panel1Resize();
    return QDialog::eventFilter(watched, event);
}

void StaffTableDialog::Panel1Resize()
{
    btClose->move(Panel1->width() - kCloseFromRight, kButtonTop);
    btDelete->move(Panel1->width() - kDeleteFromRight, kButtonTop);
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
    if (DBGrid1->currentIndex() != target) {
        DBGrid1->selectionModel()->setCurrentIndex(target, QItemSelectionModel::ClearAndSelect);
        if (target.isValid())
            DBGrid1->scrollTo(target);
    }
    m_syncing = false;
    placeRightsButton();
}

void StaffTableDialog::placeRightsButton()
{
    if (!btRights || !DBGrid1)
        return;
    const QModelIndex current = DBGrid1->currentIndex();
    const QRect cell = current.isValid() ? DBGrid1->visualRect(current) : QRect();
    if (current.column() != TableAccess || cell.isEmpty()) {
        btRights->hide();
        return;
    }
    btRights->setGeometry(cell.right() - kRightsButtonWidth + 1, cell.top(), kRightsButtonWidth, cell.height());
    btRights->show();
    btRights->raise();
}

void StaffTableDialog::DBGrid1Enter()
{
    m_table->enter();
    syncCursor();
}

void StaffTableDialog::DBGrid1TitleClick(int column)
{
    m_delegate->finishEditing();
    m_table->sortBy(column);
    syncCursor();
}

void StaffTableDialog::DBGrid1EditButtonClick()
{
    // A mask typed into the cell counts before the editor opens on it.
    m_delegate->finishEditing();
    m_table->rightsButton([this](std::uint32_t mask) { return editRights(mask, this); });
    syncCursor();
}

void StaffTableDialog::btDeleteClick()
{
    m_delegate->finishEditing();
    m_table->deleteCurrent();
    syncCursor();
}

void StaffTableDialog::btCloseClick()
{
    reject();
}

} // namespace sd::staff
