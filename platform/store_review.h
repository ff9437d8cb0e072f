#pragma once
// The store's in-app review, as this build shows it. Asking for the review flow answers on the
// host's next frame (on the main thread) with the flow's information, or with the error that
// `configure` set; launching a flow appends a line to "store_review.log" in the data directory,
// where a player would see that the game asked.
#include <functional>
#include <optional>
#include <string>

namespace engine {

// What a granted request hands to the launch.
struct ReviewInfo {
  int serial = 0;  // the request's number in this run
};

class ReviewClient {
 public:
  static constexpr const char* FILE_NAME = "store_review.log";
  // The request's outcome: the information to launch the flow with, or none and the error text.
  using RequestDone = std::function<void(const std::optional<ReviewInfo>& info, const std::string& error)>;

  void requestReviewFlow(RequestDone done);
  // False (logged) when the line cannot be written.
  bool launchReviewFlow(const ReviewInfo& info);

  // The error every later request reports; empty: requests are granted.
  static void configure(std::string error);
};

}  // namespace engine
