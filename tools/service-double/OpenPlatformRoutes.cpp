/*
 * Plays the account and advertising service with form posts and a few HTML pages. Each post
 * handler follows one path: split the body into ordered fields, log them, check their names and
 * order, then ask OpenPlatformStore and answer in JSON. The three login routes end in signedIn,
 * which creates the session that the account page later looks up by token. Accounts, sessions and
 * rewards live in this class's own store, whereas the current ad is a setting in the server's
 * store.
 */
#include "tools/service-double/OpenPlatformRoutes.h"

#include <initializer_list>
#include <random>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "foundation/json/JObject.h"
#include "tools/service-double/AdPicture.h"
#include "tools/service-double/HtmlText.h"

namespace servicedouble {
namespace {

using PelPlugin::Data::Json::JObject;
using PelPlugin::Data::Json::JObjectRef;
using PelPlugin::Data::Json::Make;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The form fields of a request body, in the order they were sent.
Fields FormFields(const std::string& body) {
  // Splits by hand to keep the order of the fields, which ExpectFields checks. "a=1&b" gives ("a",
  // "1") and ("b", ""); a trailing "&" adds nothing, but "&&" adds a field with an empty name.
  // Names and values are decoded only after the split, so an encoded "&" or "=" inside a value
  // does not cut it, and "+" becomes a space.
  Fields fields;
  size_t start = 0;
  while (start < body.size()) {
    size_t end = body.find('&', start);
    if (end == std::string::npos) end = body.size();
    const std::string pair = body.substr(start, end - start);
    const size_t equals = pair.find('=');
    const std::string name = pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    fields.emplace_back(httplib::detail::decode_url(name, true), httplib::detail::decode_url(value, true));
    start = end + 1;
  }
  return fields;
}

// Empty when the fields are exactly `names` in this order, else what is wrong.
std::string ExpectFields(const Fields& fields, std::initializer_list<const char*> names) {
  std::string expected;
  for (const char* name : names) expected += (expected.empty() ? "" : ", ") + std::string(name);
  // Comparing the sizes first keeps the indexing below in range, and also refuses repeated or
  // additional fields.
  bool same = fields.size() == names.size();
  size_t i = 0;
  for (const char* name : names) {
    if (!same) break;
    same = fields[i++].first == name;
  }
  return same ? std::string() : "the form fields must be " + expected + ", in this order";
}

std::string Field(const Fields& fields, const char* name) {
  // The first match wins, and an absent field reads as empty. The handlers call this after
  // ExpectFields, so there an empty result means that the field was sent empty.
  for (const auto& [key, value] : fields)
    if (key == name) return value;
  return {};
}

// The fields as JSON text, a password left out.
std::string Logged(const Fields& fields) {
  JObjectRef object = Make<JObject>();
  for (const auto& [name, value] : fields) object->Add(name, name == "pwd" ? std::string("***") : value);
  return object->ToString();
}

std::string RandomText(size_t length, std::string_view alphabet) {
  // Each thread has its own generator, so handlers running at once need no lock. The alphabet must
  // not be empty, since its size minus one is the upper bound of the pick.
  static thread_local std::mt19937_64 random{std::random_device{}()};
  std::uniform_int_distribution<size_t> pick(0, alphabet.size() - 1);
  std::string text;
  for (size_t i = 0; i < length; ++i) text += alphabet[pick(random)];
  return text;
}

Reply Json(const JObjectRef& object) {
  return {200, object->ToString()};
}

// Refusals also go out with HTTP status 200, and the client reads "code" instead. The account
// routes use 0 for success and the ad routes 1, so a refusal code must be chosen to suit the
// route: 0 is a failure only for ads.
Reply Refusal(int code, const std::string& message) {
  JObjectRef answer = Make<JObject>();
  answer->Add("code", code);
  answer->Add("msg", message);
  return Json(answer);
}

// The title is escaped here, but the body is inserted as it stands because it contains markup.
// Callers must escape any request or account text they put into it.
Reply Page(const std::string& title, const std::string& body) {
  return {200,
          "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + EscapeHtml(title) +
              "</title></head><body><h1>" + EscapeHtml(title) + "</h1>" + body + "</body></html>",
          "text/html; charset=utf-8"};
}

// Uses the host the client itself addressed, so the sample ad's links lead back to the double
// under whatever name or port it was reached.
std::string BaseOf(const Call& call) {
  return "http://" + call.request.get_header_value("Host");
}

}  // namespace

OpenPlatformRoutes::OpenPlatformRoutes(const std::filesystem::path& database)
    : store_(std::make_unique<OpenPlatformStore>(database)) {}

// The handlers refer to the store owned by this object, so it must outlive the server's last
// request.
void OpenPlatformRoutes::Register(ServiceDouble& server) {
  OpenPlatformStore& store = *store_;

  // A signed-in answer: the account with a new session token. The tokens and the visitor passwords
  // the double makes up begin with "dbltok" and "dblpw", so that a test finds them wherever they
  // should not be (the game's log and files), also when the double runs as a program of its own.
  const auto signedIn = [&store](const Account& account) {
    // Six fixed characters and 26 random ones make a token of 32. The session is stored before the
    // answer is built, so the token is already valid when the client receives it.
    const std::string token = "dbltok" + RandomText(26, "0123456789abcdef");
    store.AddSession(token, account.id);
    JObjectRef data = Make<JObject>();
    data->Add("username", account.username);
    data->Add("password", account.password);
    data->Add("open_id", account.openId);
    data->Add("token", token);
    JObjectRef answer = Make<JObject>();
    answer->Add("code", 0);
    answer->Add("msg", std::string());
    answer->Add("data", data);
    return Json(answer);
  };

  server.Post("/ucenter/user/login_with_visitor", [&store, signedIn](const Call& call) {
    const Fields fields = FormFields(call.request.body);
    // Logged before the check, as in the other post handlers, so that a test can also read back
    // requests that were refused.
    store.AddRequest("/ucenter/user/login_with_visitor", Logged(fields));
    if (const std::string wrong = ExpectFields(fields, {"appid", "device", "version"}); !wrong.empty())
      return Refusal(400, wrong);
    const std::string appId = Field(fields, "appid");
    const std::string device = Field(fields, "device");
    if (device.empty()) return Refusal(401, "device is empty");
    std::optional<Account> account = store.FindVisitor(appId, device);
    // One app and device pair keeps getting the same visitor account, and only the first login
    // creates it. AddAccount returns nothing when the name is taken, so the loop draws another
    // name and password until one is stored.
    while (!account) {
      account = store.AddAccount(
          "guest_" + RandomText(8, "0123456789"),
          "dblpw" + RandomText(11, "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnpqrstuvwxyz23456789"), appId, device,
          true);
    }
    return signedIn(*account);
  });

  server.Post("/ucenter/user/login_with_username", [&store, signedIn](const Call& call) {
    const Fields fields = FormFields(call.request.body);
    store.AddRequest("/ucenter/user/login_with_username", Logged(fields));
    if (const std::string wrong = ExpectFields(fields, {"username", "pwd", "appid", "device", "version"});
        !wrong.empty())
      return Refusal(400, wrong);
    const std::optional<Account> account = store.FindAccount(Field(fields, "username"));
    // An unknown name and a wrong password share one answer, so the client cannot tell which of
    // them was wrong.
    if (!account || account->password != Field(fields, "pwd"))
      return Refusal(402, "wrong user name or password");
    return signedIn(*account);
  });

  server.Post("/ucenter/user/register_with_username", [&store, signedIn](const Call& call) {
    static const std::regex kUserName("^[a-zA-Z0-9_]{6,16}$");
    static const std::regex kPassword("^[A-Za-z0-9+=-_.,<>?]{6,16}$");
    const Fields fields = FormFields(call.request.body);
    store.AddRequest("/ucenter/user/register_with_username", Logged(fields));
    if (const std::string wrong = ExpectFields(fields, {"username", "pwd", "appid", "device", "version"});
        !wrong.empty())
      return Refusal(400, wrong);
    const std::string username = Field(fields, "username");
    const std::string password = Field(fields, "pwd");
    // regex_match must cover the whole text, so a name of 5 characters or one containing a space
    // is refused before the store is asked.
    if (!std::regex_match(username, kUserName))
      return Refusal(403, "the user name is not 6 to 16 letters, digits or _");
    if (!std::regex_match(password, kPassword))
      return Refusal(404, "the password is not 6 to 16 allowed characters");
    // There is no lookup beforehand: the insert itself reports a taken name by returning nothing,
    // which leaves no gap in which a second registration could claim it.
    const std::optional<Account> account =
        store.AddAccount(username, password, Field(fields, "appid"), Field(fields, "device"), false);
    if (!account) return Refusal(405, "the user name is taken");
    return signedIn(*account);
  });

  server.Post("/api/Adv/get_adv", [&server, &store](const Call& call) {
    const Fields fields = FormFields(call.request.body);
    store.AddRequest("/api/Adv/get_adv", Logged(fields));
    if (const std::string wrong = ExpectFields(fields, {"app_id", "udid"}); !wrong.empty())
      return Refusal(0, wrong);
    // Read on each request, so a test can change the ad while the server is running.
    const std::optional<std::string> setting = server.store().Setting("houseAd");
    JObjectRef ad = setting ? JObject::OptParse(*setting) : Make<JObject>();
    if (!setting) {
      ad->Add("id", 1);
      ad->Add("type", 1);
      ad->Add("url", BaseOf(call) + "/ads/1.html");
      ad->Add("img", BaseOf(call) + "/ads/1.png");
    }
    const std::int64_t id = ad["id"]->OptLong(0);
    // A "rewarded" member in the setting takes precedence, which lets a test force either state.
    // Otherwise the store is asked for this app, device and ad id, where an ad without an id
    // counts as 0.
    if (!ad->ContainsKey("rewarded"))
      ad->Add("rewarded", store.Rewarded(Field(fields, "app_id"), Field(fields, "udid"), id));
    JObjectRef answer = Make<JObject>();
    answer->Add("code", 1);
    answer->Add("data", ad);
    return Json(answer);
  });

  server.Post("/api/Adv/get_adv_reward", [&store](const Call& call) {
    const Fields fields = FormFields(call.request.body);
    store.AddRequest("/api/Adv/get_adv_reward", Logged(fields));
    if (const std::string wrong = ExpectFields(fields, {"app_id", "udid", "adv_id"}); !wrong.empty())
      return Refusal(0, wrong);
    const std::string adId = Field(fields, "adv_id");
    // Only digits get as far as the conversion below, so empty text, "-1" and "1a" are all refused
    // with a message.
    if (adId.empty() || adId.find_first_not_of("0123456789") != std::string::npos)
      return Refusal(0, "adv_id is not a decimal number");
    JObjectRef data = Make<JObject>();
    data->Add("reward", store.GrantReward(Field(fields, "app_id"), Field(fields, "udid"), std::stoll(adId)));
    JObjectRef answer = Make<JObject>();
    answer->Add("code", 1);
    answer->Add("data", data);
    return Json(answer);
  });

  server.Get("/ucenter/user/reset_password.html", [](const Call&) {
    return Page("Reset your password", "<p>Write to support with your user name to reset your password.</p>");
  });
  server.Get("/ucenter/user/license.html", [](const Call&) {
    return Page("User agreement", "<p>This is the local service double's sample agreement.</p>");
  });
  server.Get("/user/my.html", [&store](const Call& call) {
    // "data" is JSON text in the query. Only its token is used; the name and open id shown come
    // from the stored account, not from what the client sent.
    const JObjectRef data = JObject::OptParse(call.Field("data"));
    const std::optional<Account> account = store.SessionAccount(data["token"]->OptString(""));
    if (!account) return Page("Not signed in", "<p>The session is unknown.</p>");
    return Page("Your account", "<p>User name: " + EscapeHtml(account->username) +
                                    "</p><p>Open id: " + EscapeHtml(account->openId) + "</p>");
  });
  server.Get("/ads/1.png", [](const Call&) { return Reply{200, std::string(AdPicturePng()), "image/png"}; });
  server.Get("/ads/1.html", [](const Call&) {
    return Page("BombClear", "<p>The page the double's sample house ad points to.</p>");
  });
}

}  // namespace servicedouble
