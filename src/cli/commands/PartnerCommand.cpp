/*
 * Implements the `partner` command. List, disable, enable and delete are left to
 * runMasterSubcommand, and only add and edit are handled here. Both read a JSON object whose keys
 * are matched to the editable fields of Partners::fields().
 */
#include "CliContext.h"
#include "CommandRegistry.h"
#include "MasterCommands.h"
#include "MasterDataJson.h"
#include "core/data/DbError.h"
#include "core/masterdata/Partners.h"

namespace kesvar::cli {

namespace {

// Serves both as the registered help text and, with a "usage: " prefix, as the error for a
// malformed call.
const char kUsage[] = "partner add JSON | partner edit CODE JSON | partner list [--disabled] | partner disable CODE"
                      " | partner enable CODE | partner delete CODE";

int runPartner(CliContext &context, const QStringList &args)
{
    const QString sub = args.value(0);
    Partners partners(context.db());
    const QString usage = QStringLiteral("usage: ") + QString::fromLatin1(kUsage);
    // A true result means the shared handler has already done the work.
    if (runMasterSubcommand(context, partners, args, usage))
        return 0;
    // A new partner starts from a default-constructed Partner. Unknown keys are refused before
    // anything is added.
    if (sub == QLatin1String("add") && args.size() == 2) {
        JsonFields fields(readJsonObject(context, args.at(1)));
        Partner partner;
        fields.readFields(Partners::fields(), partner);
        fields.requireAllUsed(QStringLiteral("partner"));
        partners.add(partner);
        return 0;
    }
    if (sub == QLatin1String("edit") && args.size() == 3) {
        const QString code = args.at(1);
        std::optional<Partner> partner = partners.find(code);
        if (!partner)
            throw RuleError(QStringLiteral("往来单位编码\"%1\"不存在!").arg(code));
        // The input is laid over the stored record, so keys left out keep their stored values.
        JsonFields fields(readJsonObject(context, args.at(2)));
        const Partner before = *partner;
        fields.readFields(Partners::fields(), *partner);
        // The barcode is cleared only when the name changed and the barcode came out equal to the
        // stored one. A JSON barCode that differs from the stored value is kept, but one that
        // repeats the stored value is cleared as well.
        if (partner->custName != before.custName && partner->barCode == before.barCode)
            partner->barCode.clear(); // rebuilt from the new name
        fields.requireAllUsed(QStringLiteral("partner"));
        // The update is keyed by the code from the arguments, even if the JSON changed the code
        // field.
        partners.update(code, *partner);
        return 0;
    }
    throw UsageError(usage);
}

const CommandRegistration registration("partner", kUsage, runPartner);

} // namespace
} // namespace kesvar::cli
