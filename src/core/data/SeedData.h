#pragma once

#include <QString>
#include <vector>

namespace kesvar {

class Database;
struct AuthorityItem;
struct GridLayout;

// The rows a database must hold before first use. Grid layouts (T_FieldShow) are the default
// layouts (GridDefaults: declared reports and layout files), so a window that brings a new key
// declares it and existing databases receive the rows on their next open.
class SeedData
{
public:
    explicit SeedData(Database &db) : m_db(db) {}

    void insertAll();
    // Adds the seed rows that came with schema versions after `version` (on an upgrade).
    void addRowsIntroducedAfter(int version);
    // Inserts the layout of every known grid key that the database has no rows for.
    void addMissingGridLayouts();
    // Appends to a stored layout the columns its layout file brings that it lacks (a report that
    // gained a column), and gives a column still titled with its layout's "FormerName" its new
    // title (so that no two columns of a grid share one).
    void addMissingGridColumns();
    // Gives a column the pick list its layout file brings when the database's row has none (a
    // database made before the program offered that list).
    void addMissingPickLists();

    static const QString AdminName;
    static const QString SuperRole;
    static const QString OrdinaryRole;

private:
    // The rows of an authority item added after the first version, for the two roles and every operator.
    void addAuthorityItem(const QString &code);
    void insertOptions();
    void insertBillTypes();
    void insertUsersAndAuthority();
    // The items' rows of the system, of every role and of every operator.
    void insertAuthorityRows(const std::vector<AuthorityItem> &items);
    void insertClearActions();
    void insertImportMappings();
    void insertGridLayout(const GridLayout &layout);

    Database &m_db;
};

} // namespace kesvar
