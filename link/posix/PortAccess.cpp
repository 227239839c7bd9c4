/*
 * Works out why the user may not open a device, and what to tell them. It reads the device's
 * owning group with stat and the group database, then compares that group with the process's
 * groups and the user's membership to pick one of three standings. PermissionAdvice turns a
 * standing into the bracketed advice that PermissionFailure appends to its sentence. A device that
 * cannot be stat'd, or whose group cannot be looked up, falls back to the dialout group and
 * NotMember.
 */
#include "PortAccess.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace serlink {
namespace {
const char* const kUsualGroup = "dialout";

// A group's entry: its name and members, read with the reentrant call.
struct GroupEntry {
  std::string name;
  std::vector<std::string> members;
};

// false when the lookup fails or finds no entry; the reentrant call stores the entry's strings in
// the local buffer, which are copied out before it goes.
bool LookUpGroup(gid_t gid, GroupEntry* entry) {
  std::vector<char> buffer(16384);
  group record{};
  group* found = nullptr;
  if (::getgrgid_r(gid, &record, buffer.data(), buffer.size(), &found) != 0 || found == nullptr)
    return false;
  entry->name = found->gr_name;
  // gr_mem lists only supplementary members, not users whose primary group this is.
  for (char** member = found->gr_mem; member != nullptr && *member != nullptr; ++member)
    entry->members.emplace_back(*member);
  return true;
}

// The user running the program: name and primary group.
bool LookUpUser(std::string* name, gid_t* primary) {
  std::vector<char> buffer(16384);
  passwd record{};
  passwd* found = nullptr;
  // The effective user, the one whose rights open the device.
  if (::getpwuid_r(::geteuid(), &record, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr)
    return false;
  *name = found->pw_name;
  *primary = found->pw_gid;
  return true;
}

// The groups of this process, fixed when the session started; a user added to a group later does
// not have it here.
bool SessionHasGroup(gid_t gid) {
  if (::getegid() == gid) return true;
  // A count of 0 asks getgroups only for the number of groups.
  const int count = ::getgroups(0, nullptr);
  if (count <= 0) return false;
  std::vector<gid_t> groups(static_cast<std::size_t>(count));
  const int got = ::getgroups(count, groups.data());
  return got > 0 && std::find(groups.begin(), groups.begin() + got, gid) != groups.begin() + got;
}
}  // namespace

std::string DeviceGroup(const std::string& path) {
  struct stat info {};
  GroupEntry entry;
  // Falls back to dialout when the device or its group cannot be read.
  if (::stat(path.c_str(), &info) != 0 || !LookUpGroup(info.st_gid, &entry)) return kUsualGroup;
  return entry.name;
}

std::string PermissionAdvice(const std::string& path, const std::string& group,
                             GroupStanding standing) {
  switch (standing) {
    case GroupStanding::NotMember:
      return " (add your user to the '" + group + "' group: sudo usermod -aG " + group +
             " $USER, then log out and in again)";
    case GroupStanding::MemberNotActive:
      return " (your user is in the '" + group +
             "' group, but this session started before it joined: log out and in again)";
    case GroupStanding::Active:
      break;
  }
  return " (the '" + group + "' group may not open " + path + ": check its permissions)";
}

GroupAdvice PermissionStanding(const std::string& path) {
  struct stat info {};
  GroupEntry group;
  if (::stat(path.c_str(), &info) != 0 || !LookUpGroup(info.st_gid, &group)) {
    return {kUsualGroup, GroupStanding::NotMember};
  }
  // Joining the group helps only when the group may read and write the
  // device, and root's group is never one to join.
  const bool joiningHelps =
      info.st_gid != 0 && (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  // Device 0660 root:dialout: joining helps. A session that already has dialout is Active; so is a
  // device whose group cannot read and write it, such as root:root 0600, where only "check its
  // permissions" applies.
  if (SessionHasGroup(info.st_gid) || !joiningHelps) return {group.name, GroupStanding::Active};
  std::string user;
  gid_t primary = 0;
  // A user counts as a member through a primary group or a listing in gr_mem; either way, without
  // the group in this session, logging in again is what is needed.
  const bool member =
      LookUpUser(&user, &primary) &&
      (primary == info.st_gid ||
       std::find(group.members.begin(), group.members.end(), user) != group.members.end());
  return {group.name, member ? GroupStanding::MemberNotActive : GroupStanding::NotMember};
}

// One call that looks up the standing and phrases it.
std::string PermissionAdvice(const std::string& path) {
  const GroupAdvice advice = PermissionStanding(path);
  return PermissionAdvice(path, advice.group, advice.standing);
}

}  // namespace serlink
