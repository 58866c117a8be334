#pragma once
// Internal to server/common: the two Database implementations.

#include <memory>
#include <string>

#include "server/common/Database.h"

namespace server {

std::unique_ptr<Database> OpenSqlite(const std::string& path, bool create);
std::unique_ptr<Database> OpenPostgres(const std::string& url);

}  // namespace server
