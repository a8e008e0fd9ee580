#pragma once

#include <QIcon>
#include <QList>
#include <QPixmap>

// The studio's own pictures, drawn in code so that they scale cleanly and need no files.
namespace sd::artwork {

// The 23 pictures of 16 × 16 shared by the tree, the lists and the menus. Numbers that
// carry meaning: 0 deposit or part paid, 1 paid in full, 21 unpaid; 4 the fixed top
// folders and system folders, 5 a selected folder, 8 a folder the user made.
inline constexpr int kImageCount = 23;
QList<QIcon> imageList();
QIcon image(int index); // an empty icon outside 0 … 22

enum class Tool { Edit, Properties, QQ, MSN, Email, WorkOrder, Exit, Calendar };
QIcon toolIcon(Tool tool);

QPixmap splashPicture(); // 774 × 426
QPixmap loginPicture();  // 63 × 54
QIcon programIcon();

} // namespace sd::artwork
