#pragma once

#include "core/app/AppHome.h"
#include "core/app/Session.h"
#include "core/data/Database.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace kesvar::test {

// A fresh data folder with its database open and a session over it, as the main window hands
// one to the windows it opens after a login.
class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_home = std::make_unique<AppHome>(m_dir.path());
        m_db = m_home->openDatabase();
        m_session.home = m_home.get();
        m_session.db = m_db.get();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<AppHome> m_home;
    std::unique_ptr<Database> m_db;
    Session m_session;
};

} // namespace kesvar::test
