/*
 * Checks that a route is stored under an ordered tag pair, that a lookup falls back to the
 * reversed pair and reports it as swapped, and that cancelling touches one order only.
 */
#include <gtest/gtest.h>

#include <string>

#include "loader/collision_routing_map.h"

namespace {

TEST(CollisionRouteMap, OrderedPairsWithFirstOrderWinning) {
  CollisionRouteMap<std::string> routes;
  routes.set(1, 3, "hero-spiral");
  auto match = routes.find(3, 1);
  ASSERT_NE(match.callback, nullptr);
  EXPECT_EQ(*match.callback, "hero-spiral");
  EXPECT_TRUE(match.swapped);

  routes.set(3, 1, "spiral-hero");
  match = routes.find(3, 1);
  EXPECT_EQ(*match.callback, "spiral-hero");
  EXPECT_FALSE(match.swapped);

  routes.set(3, 1, "replaced");
  EXPECT_EQ(*routes.find(3, 1).callback, "replaced");

  // With 3-1 gone, the older 1-3 route shows through again.
  routes.cancel(3, 1);
  EXPECT_TRUE(routes.find(1, 3).callback && !routes.find(1, 3).swapped);
  routes.cancel(1, 3);
  routes.cancel(1, 3);  // cancelling a missing route does nothing
  EXPECT_EQ(routes.find(1, 3).callback, nullptr);
  EXPECT_EQ(routes.find(2, 2).callback, nullptr);
}

}  // namespace
