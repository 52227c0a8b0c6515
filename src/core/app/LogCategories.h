#pragma once

#include <QLoggingCategory>

// One logging category per subsystem, named "kesvar.<subsystem>", so that a log can be narrowed
// with QT_LOGGING_RULES (for example "kesvar.data.debug=true").
namespace kesvar {
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcData)
Q_DECLARE_LOGGING_CATEGORY(lcGrid)
Q_DECLARE_LOGGING_CATEGORY(lcBills)
Q_DECLARE_LOGGING_CATEGORY(lcMasterData)
Q_DECLARE_LOGGING_CATEGORY(lcStock)
Q_DECLARE_LOGGING_CATEGORY(lcStats)
Q_DECLARE_LOGGING_CATEGORY(lcUsers)
Q_DECLARE_LOGGING_CATEGORY(lcMaintenance)
Q_DECLARE_LOGGING_CATEGORY(lcReport)
Q_DECLARE_LOGGING_CATEGORY(lcSpreadsheet)
} // namespace kesvar
