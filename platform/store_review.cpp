/*
 * Queues review requests and answers them together from a step the host runs before an update, so
 * a callback does not run inside `requestReviewFlow`. The configured error is read when the answer
 * is given, so it also applies to requests already waiting.
 */
#include "platform/store_review.h"

#include <fstream>
#include <utility>
#include <vector>

#include "engine/host.h"
#include "engine/log.h"
#include "engine/storage.h"

namespace engine {

namespace {

struct ReviewRequests {
  std::string error;
  int serial = 0;
  std::vector<std::pair<int, ReviewClient::RequestDone>> pending;
  bool answering = false;  // the host's step that answers them is in place
};

ReviewRequests& reviewRequests() {
  static ReviewRequests requests;
  return requests;
}

void answerReviewRequests() {
  ReviewRequests& requests = reviewRequests();
  // The queue is emptied before the callbacks run: one that asks again adds to the next round's
  // queue and does not disturb this loop.
  std::vector<std::pair<int, ReviewClient::RequestDone>> due = std::move(requests.pending);
  requests.pending.clear();
  for (auto& [serial, done] : due) {
    if (requests.error.empty()) {
      done(ReviewInfo{serial}, std::string());
    } else {
      done(std::nullopt, requests.error);
    }
  }
}

}  // namespace

void ReviewClient::requestReviewFlow(RequestDone done) {
  ReviewRequests& requests = reviewRequests();
  // The step is registered with the first request and stays in place, so later requests only join
  // the queue.
  if (!requests.answering) {
    requests.answering = true;
    Host::addBeforeUpdate(&answerReviewRequests);
  }
  // Counting up first makes the first serial 1, apart from the default 0 of `ReviewInfo`.
  requests.pending.emplace_back(++requests.serial, std::move(done));
}

bool ReviewClient::launchReviewFlow(const ReviewInfo& info) {
  std::ofstream out(Storage::dataDirectory() / FILE_NAME, std::ios::app);
  out << "review flow " << info.serial << '\n';
  if (!out) {
    logError("Cannot record the review flow");
    return false;
  }
  return true;
}

void ReviewClient::configure(std::string error) { reviewRequests().error = std::move(error); }

}  // namespace engine
