/*
 * Defines each subsystem's logging category with info as the default level, so debug messages
 * appear only when QT_LOGGING_RULES turns them on.
 */
#include "core/app/LogCategories.h"

namespace kesvar {
Q_LOGGING_CATEGORY(lcApp, "kesvar.app", QtInfoMsg)
Q_LOGGING_CATEGORY(lcData, "kesvar.data", QtInfoMsg)
Q_LOGGING_CATEGORY(lcGrid, "kesvar.grid", QtInfoMsg)
Q_LOGGING_CATEGORY(lcBills, "kesvar.bills", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMasterData, "kesvar.masterdata", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStock, "kesvar.stock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcStats, "kesvar.stats", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUsers, "kesvar.users", QtInfoMsg)
Q_LOGGING_CATEGORY(lcMaintenance, "kesvar.maintenance", QtInfoMsg)
Q_LOGGING_CATEGORY(lcReport, "kesvar.report", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSpreadsheet, "kesvar.spreadsheet", QtInfoMsg)
} // namespace kesvar
