/*
 * Declares the operation log grid's columns with identifier, caption and width, in the order list
 * selects them. list builds its SELECT from these keys and finds the LogTime cell through the
 * LogTime column's index.
 */
#pragma once

#include "core/data/ColumnSet.h"

namespace kesvar {

// The operation log's list (grid "OperationLog"), declared once. Identifiers are the keys.
struct OperationLogColumns : ColumnSet
{
    OperationLogColumns() : ColumnSet(QStringLiteral("OperationLog")) {}

    const Column LogTime = add(ColumnSpec::date("LogTime", "时间", 135));
    const Column UserName = add(ColumnSpec::text("UserName", "操作员", 80));
    const Column Workstation = add(ColumnSpec::text("Workstation", "工作站", 100));
    const Column Action = add(ColumnSpec::text("Action", "操作", 70));
    const Column ObjectKind = add(ColumnSpec::text("ObjectKind", "对象", 70));
    const Column ObjectKey = add(ColumnSpec::text("ObjectKey", "编号/名称", 150));
    const Column Detail = add(ColumnSpec::text("Detail", "内容", 480));
};

} // namespace kesvar
