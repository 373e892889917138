# The phone library's third-party code: one line a library, the archive kept
# in this folder, its version and SHA-256. A phone build and the desktop's
# check of the phone library both unpack and compile these same bytes; a
# changed archive fails the configure step. How each archive was made and how
# to refresh it: android/README.md. To add a library, add its line and
# its target in ThirdParty.cmake.
#
#                name     version   archive                          SHA-256
strovelle_pinned(sqlite   3.44.2    sqlite-autoconf-3440200.tar.gz   1c6719a148bc41cf0f2bbbe3926d7ce3f5ca09d878f1246fcc20767b175bb407)
strovelle_pinned(pugixml  1.15      pugixml-1.15.tar.gz              f896200268fff60fb8748a42a8433e0783a4b9c1cc88c7618e72cc00750b9454)
strovelle_pinned(stb      8b5f1f3   stb-8b5f1f3.tar.gz               556550f2d991f8de40f531fcadbed6eba05e8c6115ef5caa211a17a7e9a2b85a)
strovelle_pinned(spng     0.7.3     libspng-0.7.3.tar.gz             9e85f780209d76af65f4fe287d47f3c2c7ffc006be09a55c93847b54f831d405)
