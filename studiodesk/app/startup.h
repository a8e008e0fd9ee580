#pragma once

#include "studiodesk/data/database.h"

class QWidget;

namespace sd {

// The road from Config.ini to a logged-in user: returns only with the connection open,
// AppConfig and AppState filled; every failure ends the program after its message.
void loadConfigAndConnect(QWidget &mainWindow, data::Database &db);

} // namespace sd
