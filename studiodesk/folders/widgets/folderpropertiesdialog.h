#pragma once

#include "studiodesk/folders/folderrecord.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace sd::folders {

// "目录属性": the name and remark of a user folder. OK copies the two texts into the
// record it was opened on; Cancel leaves the record as it was. Storing is the caller's.
class FolderPropertiesDialog final : public QDialog {
    Q_OBJECT

public:
    // The remark holds at most this many characters, counting each line break as the two
    // characters (CR LF) it is stored as.
    static constexpr int kRemarkMaxLength = 200;

    FolderPropertiesDialog(FolderRecord &record, QWidget *owner = nullptr);

    QTabWidget *PageControl1;
    QWidget *TabSheet1;
    QLabel *Image1;
    QLabel *Label1;
    QLineEdit *edFolderName;
    QLabel *Label3;
    QLabel *lbFolderType;
    QLabel *Label4;
    QLabel *lbBh;
    QLabel *Label2;
    QPlainTextEdit *moRemark;
    QPushButton *btOk;
    QPushButton *btCancel;

    void btOkClick();

private:
    // Cuts what was just typed or pasted (the text before the cursor) until the remark
    // fits kRemarkMaxLength again.
    void limitRemark();

    FolderRecord &m_record;
};

} // namespace sd::folders
