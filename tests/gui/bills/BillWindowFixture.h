#pragma once

#include "SessionFixture.h"

namespace kesvar::test {

// A session for the bill window over a fresh database with two warehouses and three products
// (JG-50 without a ratio); each test adds the partners it needs.
class BillWindowFixture : public SessionFixture
{
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        m_session.options.dotPrice = 2;
        m_session.options.dotNum = 3;
        m_session.operatorName = QStringLiteral("Admin");
        m_session.authority = AuthorityFlags::everything();
        m_db->exec("INSERT INTO T_DepotName (DictName, DictType) VALUES ('一号库', 'DepotName'), ('二号库', 'DepotName')");
        m_db->exec("INSERT INTO T_Goods (GoodsCode, GoodsName, GoodsUnit, Units, hxl, Gprice, Dprice, barcode, flag) VALUES"
                   " ('LW-18', '螺纹钢', 'Φ18', '支', 0.024, 90, 3720, 'LWG', FALSE),"
                   " ('YG-20', '圆钢', 'Φ20', '支', 0.015, 60, 3900, 'YG', FALSE),"
                   " ('JG-50', '角钢', '50×5', '支', 0, 95, 4050, 'JG', FALSE)");
    }
};

} // namespace kesvar::test
