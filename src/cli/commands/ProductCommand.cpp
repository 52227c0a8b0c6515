/*
 * Implements the `product` command. List, disable, enable and delete go through
 * runMasterSubcommand. Add and edit read JSON into a Product by the editable fields of
 * Products::fields(). They also accept an optional "opening" array of per-warehouse opening stock,
 * which is merged into the product's current opening list and saved together with the product.
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "MasterCommands.h"
#include "MasterDataJson.h"
#include "core/data/DbError.h"
#include "core/masterdata/Products.h"

#include <QJsonArray>

namespace kesvar::cli {

namespace {

const char kUsage[] = "product add JSON | product edit CODE JSON | product list [--disabled] | product disable CODE"
                      " | product enable CODE | product delete CODE";

// The "opening" entries laid over the product's current opening stock, warehouse by warehouse.
void readOpening(JsonFields &fields, QList<OpeningStock> &opening)
{
    // take marks "opening" as used, so the product-level requireAllUsed does not refuse it.
    const auto value = fields.take(QStringLiteral("opening"));
    if (!value)
        return;
    if (!value->isArray())
        throw UsageError(QStringLiteral("opening: expected an array"));
    // Each entry has its own JsonFields and unknown-key check. It starts from a default
    // OpeningStock, so fields an entry leaves out are not kept from the warehouse's current entry.
    for (const QJsonValue &item : value->toArray()) {
        if (!item.isObject())
            throw UsageError(QStringLiteral("opening: expected objects"));
        JsonFields entryFields(item.toObject());
        OpeningStock entry;
        entryFields.readText(QStringLiteral("DepotName"), entry.depotName);
        entryFields.readNumber(QStringLiteral("StartNum"), entry.startNum);
        entryFields.readNumber(QStringLiteral("startweight"), entry.startWeight);
        entryFields.readNumber(QStringLiteral("StartPrice"), entry.startPrice);
        entryFields.readText(QStringLiteral("cjtype"), entry.cjtype);
        entryFields.requireAllUsed(QStringLiteral("opening"));
        // Matching compares each stored warehouse name, exactly and with case, against the trimmed
        // input name. An input of " Main " matches a stored "Main", but the entry that replaces it
        // keeps the spaces.
        const auto target = std::find_if(opening.begin(), opening.end(), [&](const OpeningStock &o) {
            return o.depotName == entry.depotName.trimmed();
        });
        if (target == opening.end())
            opening.append(entry); // the save refuses an unknown warehouse
        else
            *target = entry;
    }
}

int runProduct(CliContext &context, const QStringList &args)
{
    const QString sub = args.value(0);
    Products products(context.db());
    const QString usage = QStringLiteral("usage: ") + QString::fromLatin1(kUsage);
    if (runMasterSubcommand(context, products, args, usage))
        return 0;
    if (sub == QLatin1String("add") && args.size() == 2) {
        JsonFields fields(readJsonObject(context, args.at(1)));
        // Unlike partner, a new product starts from Product::newDefaults(), so keys left out take
        // those defaults.
        Product product = Product::newDefaults();
        fields.readFields(Products::fields(), product);
        QList<OpeningStock> opening = products.openingStock(QString());
        // Must run before requireAllUsed, or the "opening" key would be reported as unknown.
        readOpening(fields, opening);
        fields.requireAllUsed(QStringLiteral("product"));
        products.add(product, opening);
        return 0;
    }
    if (sub == QLatin1String("edit") && args.size() == 3) {
        const QString code = args.at(1);
        std::optional<Product> product = products.find(code);
        if (!product)
            throw RuleError(QStringLiteral("钢材编码\"%1\"不存在!").arg(code));
        JsonFields fields(readJsonObject(context, args.at(2)));
        const Product before = *product;
        fields.readFields(Products::fields(), *product);
        // The same rule as for partners: the barcode is cleared when the name changed and the
        // barcode came out equal to the stored one.
        if (product->goodsName != before.goodsName && product->barcode == before.barcode)
            product->barcode.clear(); // rebuilt from the new name
        // The edit starts from the opening stock stored under the original code, so warehouses the
        // input does not name keep their values.
        QList<OpeningStock> opening = products.openingStock(code);
        readOpening(fields, opening);
        fields.requireAllUsed(QStringLiteral("product"));
        products.update(code, *product, opening);
        return 0;
    }
    throw UsageError(usage);
}

const CommandRegistration registration("product", kUsage, runProduct);

} // namespace
} // namespace kesvar::cli
