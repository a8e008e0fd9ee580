#pragma once

#include "studiodesk/folders/folderrecord.h"

#include <QDialog>

class QLineEdit;
class QPlainTextEdit;

namespace sd::folders {

// "目录属性": the name and remark of a user folder. OK copies the two texts into the
// record it was opened on; Cancel leaves the record as it was. Storing is the caller's.
class FolderPropertiesDialog final : public QDialog {
    Q_OBJECT

public:
    // The remark holds at most this many characters, counting each line break as the two
    // characters (CR LF) it is stored as.
    static constexpr int kRemarkMaxLength = 200;

    // Its controls keep the form's names (edFolderName, moRemark, lbBh, ...), by which
    // they are found.
    FolderPropertiesDialog(FolderRecord &record, QWidget *owner = nullptr);

private:
    void acceptTexts();
    // Cuts what was just typed or pasted (the text before the cursor) until the remark
    // fits kRemarkMaxLength again.
    void limitRemark();

    FolderRecord &m_record;
    QLineEdit *m_nameEdit = nullptr;
    QPlainTextEdit *m_remarkEdit = nullptr;
};

} // namespace sd::folders
