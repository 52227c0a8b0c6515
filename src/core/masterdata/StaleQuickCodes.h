#pragma once

namespace kesvar {

class Database;

// Quick codes stored before every Chinese character had its pinyin initial still hold the
// characters the old table did not know (钼B for 钼板), so a clerk typing the letters never finds
// them. Once, when a database is brought up to date, such codes are rebuilt from the name; every
// other stored code is left as it is.
namespace StaleQuickCodes {

// Rebuilds the products' and the partners' codes that hold a Chinese character. Returns how many
// were rebuilt.
int rebuild(Database &db);

} // namespace StaleQuickCodes
} // namespace kesvar
