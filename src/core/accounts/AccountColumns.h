/*
 * Declares the column sets of four account grids: the partner balances, the partner statement,
 * receivable ageing and the payment list. Each constructor names its grid, and each member calls
 * add() in declaration order. The order written here is therefore the order of the grid's columns.
 * Reports fill their rows through these members; PartnerBalances, for example, writes
 * row[c.balance] and AccountTotals reads that column back. Amount columns use DecimalClass::Amount
 * and are built as "summed" or "figure" specs.
 */
#pragma once

#include "core/data/ColumnSet.h"

namespace kesvar {

// The columns of the partner account reports and the payment list, declared once. Identifiers are
// the keys.

// "往来余额" (grid "AccBalances").
struct BalanceColumns : ColumnSet
{
    BalanceColumns() : ColumnSet(QStringLiteral("AccBalances")) {}

    // PartnerBalances::report fills these six members, with balance = OpenBalance + debit -
    // credit, each rounded to the money places.
    const Column CustCode = add(ColumnSpec::text("CustCode", "单位编号", 90));
    const Column CustName = add(ColumnSpec::text("CustName", "单位名称", 200));
    const Column OpenBalance = add(ColumnSpec::summed("OpenBalance", DecimalClass::Amount, "期初余额", 100));
    const Column debit = add(ColumnSpec::summed("debit", DecimalClass::Amount, "增加", 100));
    const Column credit = add(ColumnSpec::summed("credit", DecimalClass::Amount, "减少", 100));
    const Column balance = add(ColumnSpec::summed("balance", DecimalClass::Amount, "余额", 100));
};

// "往来对账单" (grid "AccStatement").
struct StatementColumns : ColumnSet
{
    StatementColumns() : ColumnSet(QStringLiteral("AccStatement")) {}

    const Column adddate = add(ColumnSpec::date("adddate", "日期", 90));
    const Column billcode = add(ColumnSpec::text("billcode", "单据编号", 150));
    const Column kind = add(ColumnSpec::text("kind", "摘要", 90));
    // Unlike BalanceColumns, the statement's debit, credit and balance are "figure" specs rather
    // than "summed" ones.
    const Column debit = add(ColumnSpec::figure("debit", DecimalClass::Amount, "增加", 100));
    const Column credit = add(ColumnSpec::figure("credit", DecimalClass::Amount, "减少", 100));
    const Column balance = add(ColumnSpec::figure("balance", DecimalClass::Amount, "余额", 100));
};

// "应收账龄" (grid "AccAgeing").
struct AgeingColumns : ColumnSet
{
    AgeingColumns() : ColumnSet(QStringLiteral("AccAgeing")) {}

    const Column CustName = add(ColumnSpec::text("CustName", "单位名称", 200));
    const Column balance = add(ColumnSpec::summed("balance", DecimalClass::Amount, "应收余额", 100));
    // One receivable balance split into age buckets, as the labels name them: up to 30 days,
    // 31-60, 61-90, and (d90_) over 90.
    const Column d0_30 = add(ColumnSpec::summed("d0_30", DecimalClass::Amount, "30天以内", 100));
    const Column d31_60 = add(ColumnSpec::summed("d31_60", DecimalClass::Amount, "31-60天", 100));
    const Column d61_90 = add(ColumnSpec::summed("d61_90", DecimalClass::Amount, "61-90天", 100));
    const Column d90_ = add(ColumnSpec::summed("d90_", DecimalClass::Amount, "90天以上", 100));
};

// The payment window's list (grid "AccPayments").
struct PaymentColumns : ColumnSet
{
    PaymentColumns() : ColumnSet(QStringLiteral("AccPayments")) {}

    const Column PayCode = add(ColumnSpec::text("PayCode", "单据编号", 150));
    const Column Kind = add(ColumnSpec::text("Kind", "类型", 50));
    const Column AddDate = add(ColumnSpec::date("AddDate", "日期", 90));
    const Column CustName = add(ColumnSpec::text("CustName", "往来单位", 200));
    const Column Money = add(ColumnSpec::summed("Money", DecimalClass::Amount, "金额", 100));
    const Column Method = add(ColumnSpec::text("Method", "收付款方式", 80));
    const Column memo = add(ColumnSpec::text("memo", "备注", 150));
    const Column Maker = add(ColumnSpec::text("Maker", "制单人", 70));
    // The only boolean column in these sets, labelled "审核".
    const Column F_Flag = add(ColumnSpec::boolean("F_Flag", "审核", 45));
};

} // namespace kesvar
