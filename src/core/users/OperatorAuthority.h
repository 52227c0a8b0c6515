#pragma once

#include "core/users/AuthorityFlags.h"

#include <QString>

namespace kesvar {

class Database;

// The authority items that core operations and window commands are governed by, by Code.
namespace Permission {
inline const QString AddGoods = QStringLiteral("1001");
inline const QString EditGoods = QStringLiteral("1002");
inline const QString DeleteGoods = QStringLiteral("1003");
inline const QString PrintGoods = QStringLiteral("1004");
inline const QString AddPartner = QStringLiteral("1101");
inline const QString EditPartner = QStringLiteral("1102");
inline const QString DeletePartner = QStringLiteral("1103");
inline const QString PrintPartner = QStringLiteral("1104");
inline const QString AddDictionary = QStringLiteral("1201");
inline const QString EditDictionary = QStringLiteral("1202");
inline const QString DeleteDictionary = QStringLiteral("1203");
inline const QString AddBill = QStringLiteral("1301");
inline const QString EditBill = QStringLiteral("1302");
inline const QString DeleteBill = QStringLiteral("1303");
inline const QString PrintBill = QStringLiteral("1304");
inline const QString ApproveBill = QStringLiteral("1305");
inline const QString UnapproveBill = QStringLiteral("1306");
inline const QString SearchBills = QStringLiteral("1401");
inline const QString ManageOperators = QStringLiteral("1601");
inline const QString ClearData = QStringLiteral("1602");
inline const QString ImportData = QStringLiteral("1606");
inline const QString EditOptions = QStringLiteral("1607");
inline const QString Backup = QStringLiteral("1608");
inline const QString Restore = QStringLiteral("1609");
inline const QString AddPayment = QStringLiteral("1701");
inline const QString EditPayment = QStringLiteral("1702");
inline const QString DeletePayment = QStringLiteral("1703");
inline const QString PrintPayment = QStringLiteral("1704");
inline const QString ApprovePayment = QStringLiteral("1705");
inline const QString UnapprovePayment = QStringLiteral("1706");
inline const QString PartnerBalancesReport = QStringLiteral("1707");
inline const QString PartnerStatementReport = QStringLiteral("1708");
inline const QString AgeingReport = QStringLiteral("1709");
inline const QString SellOverCredit = QStringLiteral("1710");
} // namespace Permission

// "May this operator do X": the one answer for the windows, which enable a command from the
// session's flags, and for core, which refuses a governed operation itself so that no front end
// can go round the windows.
class OperatorAuthority
{
public:
    // Whether `flags` allow the item with that Code (an unknown Code is never allowed).
    static bool allows(const AuthorityFlags &flags, const QString &code);
    // "您没有【删除单据】的权限！": what a refused command says.
    static QString refusalMessage(const QString &code);
    // Throws RuleError(refusalMessage) unless `flags` allow the item.
    static void require(const AuthorityFlags &flags, const QString &code);

    // The same for the operator working through `db` (Database::operatorName), read from the stored
    // authority rows at the moment of the operation. A connection without an operator is the program's
    // own work (creating a database, sample data) and is not governed: every front end names its
    // operator after the login.
    static void require(Database &db, const QString &code);
};

} // namespace kesvar
