// Every Java method the bridge calls, with the signature typed in C++, exists
// with that signature in each host: the test host and the desktop host as
// compiled (javap reads the jars), the Android activity from its source (it
// needs the Android SDK to compile). A signature typed wrong fails here, not
// as a silent neutral answer on a phone.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The class keeps its slash form; compiledStatics turns the slashes into dots for javap, while the
// Android lookup uses them as folders in a source path.
struct HostCall {
    std::string javaClass;  // jp/velmorat/Strovelle/Strovelle
    std::string method;
    std::string signature;  // (FF)V
};

// An unreadable file gives an empty string, hence no matches; the tests' count and presence checks
// then fail instead of passing on nothing.
std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The class constants (`constexpr const char* kActivity = "..."`) and every
// `callStaticHost<T>(kClass, "method", "signature", ...)` of the bridge.
std::vector<HostCall> callsTypedInTheBridge() {
    const std::string source = readAll(STROVELLE_SOURCE_DIR "/bridge/NativeInterface.cpp");
    std::map<std::string, std::string> classes;
    const std::regex constant(R"re(constexpr const char\* (k\w+) = "([\w/$]+)";)re");
    for (std::sregex_iterator it(source.begin(), source.end(), constant), end; it != end; ++it)
        classes[(*it)[1]] = (*it)[2];
    std::vector<HostCall> calls;
    // The \s* after the parenthesis and the commas crosses line breaks, so a wrapped call still
    // matches. The method and signature must be string literals and the class a k-constant for a
    // call to be read.
    const std::regex call(R"re(callStaticHost<[\w:]+>\(\s*(k\w+),\s*"(\w+)",\s*"([^"]+)")re");
    for (std::sregex_iterator it(source.begin(), source.end(), call), end; it != end; ++it)
        calls.push_back({classes[(*it)[1]], (*it)[2], (*it)[3]});
    return calls;
}

// "method signature" of every static method of a compiled class, from javap.
std::set<std::string> compiledStatics(const std::string& jar, const std::string& javaClass) {
    std::string dotted = javaClass;
    for (char& c : dotted)
        if (c == '/') c = '.';
    // The -s option prints each method's descriptor under its declaration. Errors join the same
    // output, where they match no declaration, so a missing class ends as an empty set.
    const std::string command =
        std::string("'") + STROVELLE_JAVAP + "' -s -cp '" + jar + "' " + dotted + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    std::set<std::string> out;
    if (!pipe) return out;
    std::string text;
    char buffer[4096];
    // All output is collected before matching, since a declaration and its descriptor can fall in
    // different reads.
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
    pclose(pipe);
    // "  public static void setWindowSize(float, float);\n    descriptor: (FF)V"
    const std::regex method(R"re(\bstatic\b[^(\n]*\b(\w+)\([^)\n]*\);\s*\n\s*descriptor: (\S+))re");
    for (std::sregex_iterator it(text.begin(), text.end(), method), end; it != end; ++it)
        out.insert((*it)[1].str() + " " + (*it)[2].str());
    return out;
}

// Strips each trailing [] and puts one [ in front, so long[][] becomes [[J. A type outside the
// table, such as List, becomes ?List, which equals no real descriptor, so a bridge call to that
// method is reported.
std::string descriptorOf(std::string javaType) {
    static const std::map<std::string, std::string> simple = {{"void", "V"},
                                                              {"boolean", "Z"},
                                                              {"int", "I"},
                                                              {"long", "J"},
                                                              {"float", "F"},
                                                              {"double", "D"},
                                                              {"byte", "B"},
                                                              {"short", "S"},
                                                              {"char", "C"},
                                                              {"String", "Ljava/lang/String;"},
                                                              {"java.lang.String", "Ljava/lang/String;"}};
    std::string arrays;
    while (javaType.size() > 2 && javaType.compare(javaType.size() - 2, 2, "[]") == 0) {
        arrays += "[";
        javaType.resize(javaType.size() - 2);
    }
    auto it = simple.find(javaType);
    return it == simple.end() ? "?" + javaType : arrays + it->second;
}

// The same from a Java source: `public static boolean name(String tag)`.
std::set<std::string> sourceStatics(const std::string& path) {
    const std::string source = readAll(path);
    std::set<std::string> out;
    // The parameter list may span lines, as [^)] takes line breaks too. A field such as static int
    // X = 1; is passed over because no parenthesis follows its name.
    const std::regex method(
        R"re(\bstatic\s+(?:final\s+|synchronized\s+)*([\w.\[\]]+)\s+(\w+)\s*\(([^)]*)\))re");
    for (std::sregex_iterator it(source.begin(), source.end(), method), end; it != end; ++it) {
        std::string descriptor = "(";
        std::stringstream params((*it)[3].str());
        // An empty list runs no iteration and leaves (). Otherwise the first word other than final
        // is the type and the name after it is dropped: (final int n, float[] w) gives (I[F).
        for (std::string param; std::getline(params, param, ',');) {
            std::stringstream words(param);
            std::string type, word;
            while (words >> word)
                if (word != "final") {
                    type = word;
                    break;
                }
            if (!type.empty()) descriptor += descriptorOf(type);
        }
        out.insert((*it)[2].str() + " " + descriptor + ")" + descriptorOf((*it)[1]));
    }
    return out;
}

}  // namespace

TEST(HostSignatureTest, TheBridgeTypesItsCallsAsTheParserReadsThem) {
    const std::vector<HostCall> calls = callsTypedInTheBridge();
    // The bridge's calls of both host classes: a parser that reads none would pass everything.
    std::set<std::string> classes;
    for (const HostCall& call : calls) classes.insert(call.javaClass);
    // A lower bound, so adding calls to the bridge needs no edit here, while a pattern that stops
    // matching many of them fails.
    EXPECT_GE(calls.size(), 20u);
    EXPECT_EQ(classes, (std::set<std::string>{"jp/velmorat/Strovelle/Strovelle",
                                              "jp/velmorat/Incentive/IncentiveManager"}));
}

TEST(HostSignatureTest, EveryHostHasEachCalledMethodWithTheSignatureTheBridgeTypes) {
    const std::vector<HostCall> calls = callsTypedInTheBridge();
    // With no calls the loops below would check nothing and pass.
    ASSERT_FALSE(calls.empty());
    struct Host {
        const char* name;
        std::function<std::set<std::string>(const std::string& javaClass)> statics;
    };
    const auto androidSource = [](const std::string& javaClass) {
        return sourceStatics(STROVELLE_SOURCE_DIR "/android/app/src/main/java/" + javaClass + ".java");
    };
    const std::vector<Host> hosts = {
        {"test host", [](const std::string& c) { return compiledStatics(STROVELLE_HOST_JAR, c); }},
        {"desktop host",
         [](const std::string& c) { return compiledStatics(STROVELLE_DESKTOP_HOST_JAR_FILE, c); }},
        {"Android activity", androidSource},
    };
    for (const Host& host : hosts) {
        std::map<std::string, std::set<std::string>> byClass;
        for (const HostCall& call : calls) {
            // Each class is looked up once per host, as a lookup starts javap or rereads the
            // source; fresh is true only for a class's first call.
            auto [it, fresh] = byClass.try_emplace(call.javaClass);
            if (fresh) it->second = host.statics(call.javaClass);
            // Overloads stay apart because name and signature form one key, as in setWindowSize
            // (FF)V. EXPECT lets the loop go on, so one run lists every mismatch.
            EXPECT_TRUE(it->second.count(call.method + " " + call.signature))
                << host.name << " has no static " << call.method << call.signature << " in "
                << call.javaClass;
        }
    }
}

TEST(HostSignatureTest, ReadingASourceTurnsJavaTypesIntoDescriptors) {
    const std::string path = std::string(STROVELLE_TEST_BINARY_DIR) + "/HostSignatureSample.java";
    // The temporary stream closes at the end of this statement, so the sample is fully written
    // before sourceStatics opens it.
    std::ofstream(path)
        << "class A {\n  public static boolean show(String tag, final int n) { return false; }\n"
           "  public static void set(float w, float h) {}\n  static long[] all() { return null; }\n}\n";
    EXPECT_EQ(sourceStatics(path),
              (std::set<std::string>{"show (Ljava/lang/String;I)Z", "set (FF)V", "all ()[J"}));
}
