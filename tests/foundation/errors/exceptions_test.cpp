#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

using namespace kelvra;

TEST(AppException, TextFormCarriesMessageAndCode)
{
    const CacheException e(QStringLiteral("Store unavailable."),
                           QStringLiteral("SECURE_STORAGE_ERROR"));
    EXPECT_EQ(e.toString(),
              QStringLiteral("AppException: Store unavailable. (code: SECURE_STORAGE_ERROR)"));
    EXPECT_STREQ(e.what(), "AppException: Store unavailable. (code: SECURE_STORAGE_ERROR)");
    const ApiException noCode(QStringLiteral("Bad"));
    EXPECT_TRUE(noCode.toString().endsWith(QStringLiteral(" (code: null)")));
}

TEST(AppException, FamilyTree)
{
    const TimeoutException timeout(QStringLiteral("t"));
    EXPECT_NE(dynamic_cast<const NetworkException *>(&timeout), nullptr);
    EXPECT_NE(dynamic_cast<const AppException *>(&timeout), nullptr);
    const UnauthorizedException unauthorized(QStringLiteral("u"), QStringLiteral("UNAUTHORIZED"),
                                             nullptr, 401);
    const AppException &asBase = unauthorized;
    EXPECT_NE(dynamic_cast<const ApiException *>(&asBase), nullptr);
    EXPECT_EQ(dynamic_cast<const NetworkException *>(&asBase), nullptr);
    EXPECT_EQ(unauthorized.statusCode(), 401);
}

TEST(AppException, ValidationKeepsFieldErrorsInServerOrder)
{
    const Json errors = Json::parse(R"({"zeta":["z1"],"alpha":["a1","a2"]})");
    const ValidationException e(QStringLiteral("Invalid"), QStringLiteral("VALIDATION_ERROR"),
                                nullptr, 422, errors);
    ASSERT_TRUE(e.errors().has_value());
    EXPECT_EQ(e.errors()->begin().key(), "zeta");
}

TEST(Describe, TextFormsOfCaughtFailures)
{
    EXPECT_EQ(describe(nullptr), QString());
    EXPECT_EQ(describe(std::make_exception_ptr(
                  NotFoundException(QStringLiteral("Gone"), QStringLiteral("NOT_FOUND")))),
              QStringLiteral("AppException: Gone (code: NOT_FOUND)"));
    // A plain failure is its own text: no reader has a prefix to strip.
    EXPECT_EQ(describe(std::make_exception_ptr(std::runtime_error("boom"))),
              QStringLiteral("boom"));
    EXPECT_EQ(describe(std::make_exception_ptr(42)), QStringLiteral("Unknown error"));
    // The form some screens show names a plain failure's kind, and only a plain failure's.
    EXPECT_EQ(failureTextForm(std::make_exception_ptr(std::runtime_error("boom"))),
              QStringLiteral("Exception: boom"));
    EXPECT_EQ(failureTextForm(std::make_exception_ptr(AppException(QStringLiteral("Gone")))),
              QStringLiteral("AppException: Gone (code: null)"));
    EXPECT_EQ(failureTextForm(std::make_exception_ptr(FormatException(QStringLiteral("Bad.")))),
              QStringLiteral("FormatException: Bad."));
    EXPECT_EQ(failureTextForm(std::make_exception_ptr(42)), QStringLiteral("Unknown error"));
    EXPECT_EQ(failureTextForm(nullptr), QString());
    // A wrong shape keeps its own name, so the session's text rule can tell it apart.
    EXPECT_EQ(describe(std::make_exception_ptr(FormatException(QStringLiteral("Bad answer.")))),
              QStringLiteral("FormatException: Bad answer."));
    EXPECT_EQ(userMessage(std::make_exception_ptr(FormatException(QStringLiteral("Bad answer.")))),
              QStringLiteral("Bad answer."));
    EXPECT_EQ(userMessage(std::make_exception_ptr(std::runtime_error("boom"))),
              QStringLiteral("boom"));
    EXPECT_EQ(userMessage(std::make_exception_ptr(ServerException(QStringLiteral("Server down.")))),
              QStringLiteral("Server down."));
}
