#include "studiodesk/data/databaseerror.h"

namespace sd::data {

DatabaseError::DatabaseError(Kind kind, const QString &message)
    : std::runtime_error(message.toStdString()), m_kind(kind), m_message(message)
{
}

} // namespace sd::data
