#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace sd {

// One of the studio's pictures in the system settings dialog: the file's name (shown, not
// typed), "..." to choose a file, "清除" to print none, and a small preview of the picture
// as the sheets will print it, or why there is none.
class PictureField final : public QWidget {
    Q_OBJECT

public:
    // Object names of the field's controls, so that the dialog and its tests reach them.
    struct Names {
        QString file;    // the file name box
        QString choose;  // "..."
        QString clear;   // "清除"
        QString preview; // the preview
    };
    // `caption` titles the file chooser; the preview keeps `previewSize`.
    PictureField(const Names &names, QString caption, QSize previewSize, QWidget *parent = nullptr);

    // The file as chosen or as read from Config.ini; empty: no picture.
    QString file() const { return m_file; }
    void setFile(const QString &file);

private:
    void chooseFile();
    void showPreview();

    QString m_caption;
    QString m_file;
    QLineEdit *m_fileEdit;
    QLabel *m_preview;
};

// The chooser's filter: every picture format Qt reads here.
QString pictureFileFilter();

} // namespace sd
