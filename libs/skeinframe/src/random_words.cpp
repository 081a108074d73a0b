/*
 * Holds the two fixed word lists that names::name draws from to build preset names of the form
 * "Adjective Object". Each list is a constexpr array of string views, kept in an anonymous
 * namespace, so the lists can only be reached through the two accessors at the end. The accessors
 * return spans over the arrays, so callers index into the words without copying them. names::name
 * picks one word from each span by taking a random 64-bit value modulo the span's size.
 */
#include <array>
#include <string_view>

#include "skeinframe/random.hpp"

namespace skeinframe::names {

namespace {

// 824 adjectives, alphabetical.
constexpr std::array<std::string_view, 824> ADJECTIVES = {
    "Absent", "Absurd", "Active", "Actual", "Adept", "Afraid", "Ageless", "Agile", "Airy", "Alert", "Alien",
    "Alive", "Allied", "Aloof", "Amber", "Ample", "Amused", "Ancient", "Angry", "Annual", "Antique", "Anxious",
    "Apt", "Arctic", "Ardent", "Arid", "Artful", "Ashen", "Asleep", "Astral", "Atomic", "August", "Austere",
    "Average", "Awake", "Aware", "Awful", "Awkward", "Baggy", "Bald", "Balmy", "Bare", "Bashful", "Basic",
    "Bent", "Best", "Big", "Bitter", "Bland", "Blank", "Bleak", "Blind", "Blissful", "Blithe", "Blond",
    "Bloody", "Blue", "Blunt", "Blurry", "Boiling", "Bold", "Bony", "Bouncy", "Boxy", "Brainy", "Brash",
    "Brassy", "Brave", "Brawny", "Breezy", "Brief", "Bright", "Brisk", "Brittle", "Broad", "Broken", "Bronze",
    "Brown", "Bubbly", "Bulky", "Bumpy", "Burly", "Burnt", "Busy", "Buttery", "Buzzy", "Calm", "Candid",
    "Canny", "Careful", "Careless", "Casual", "Chalky", "Cheap", "Cheeky", "Cheerful", "Chewy", "Chic", "Chief",
    "Chilly", "Choppy", "Chosen", "Chubby", "Chunky", "Civil", "Clammy", "Classic", "Clean", "Clear", "Clever",
    "Close", "Cloudy", "Clumsy", "Coarse", "Cobalt", "Cold", "Comfy", "Common", "Complex", "Cool", "Copper",
    "Coral", "Corny", "Cosmic", "Costly", "Cosy", "Crafty", "Cranky", "Crazy", "Creaky", "Creamy", "Creepy",
    "Crisp", "Crispy", "Crooked", "Cross", "Crude", "Cruel", "Crumbly", "Crunchy", "Crusty", "Cuddly",
    "Curious", "Curly", "Curvy", "Cute", "Daft", "Daily", "Dainty", "Damp", "Dandy", "Dapper", "Daring", "Dark",
    "Dashing", "Dazed", "Dear", "Decent", "Deep", "Deft", "Dense", "Devout", "Dewy", "Dim", "Direct", "Dirty",
    "Dizzy", "Dopey", "Dotty", "Double", "Dozy", "Drab", "Drafty", "Dreamy", "Dreary", "Dry", "Dual", "Dull",
    "Dusky", "Dusty", "Dutiful", "Eager", "Early", "Earnest", "Earthy", "Easy", "Edgy", "Eerie", "Elastic",
    "Elated", "Elder", "Electric", "Elegant", "Elfin", "Elite", "Empty", "Endless", "Epic", "Equal", "Even",
    "Evil", "Exact", "Exotic", "Expert", "Extra", "Faded", "Faint", "Fair", "Faithful", "False", "Famous",
    "Fancy", "Far", "Fast", "Fat", "Fatal", "Faulty", "Fearful", "Fearless", "Feisty", "Feral", "Fervent",
    "Festive", "Fickle", "Fierce", "Fiery", "Filthy", "Final", "Fine", "Firm", "First", "Fishy", "Fit", "Fixed",
    "Fizzy", "Flaky", "Flashy", "Flat", "Fleet", "Fleshy", "Flimsy", "Floppy", "Floral", "Fluffy", "Fluid",
    "Foamy", "Foggy", "Fond", "Foolish", "Formal", "Fragile", "Frail", "Frank", "Frantic", "Free", "Frenzied",
    "Fresh", "Fretful", "Friendly", "Frigid", "Frilly", "Frisky", "Frosty", "Frozen", "Frugal", "Fruity",
    "Full", "Fumbling", "Funky", "Funny", "Furry", "Fuzzy", "Gallant", "Gaudy", "Gaunt", "Gentle", "Genuine",
    "Giant", "Giddy", "Gifted", "Gilded", "Giving", "Glad", "Glassy", "Gleaming", "Glib", "Global", "Gloomy",
    "Glossy", "Glowing", "Golden", "Good", "Gooey", "Gorgeous", "Graceful", "Grand", "Granite", "Grassy",
    "Grave", "Gray", "Greasy", "Great", "Greedy", "Green", "Grim", "Grimy", "Gritty", "Groovy", "Gross",
    "Grouchy", "Grumpy", "Gusty", "Hairy", "Half", "Hallowed", "Handy", "Happy", "Hardy", "Harsh", "Hasty",
    "Hazy", "Healthy", "Hearty", "Heavy", "Hefty", "Helpful", "Hidden", "High", "Hoarse", "Hollow", "Holy",
    "Homely", "Honest", "Hopeful", "Hot", "Huge", "Humble", "Humid", "Hungry", "Husky", "Icy", "Ideal", "Idle",
    "Immense", "Impish", "Inky", "Inner", "Innocent", "Intense", "Iron", "Itchy", "Ivory", "Jade", "Jagged",
    "Jaunty", "Jazzy", "Jolly", "Jovial", "Joyful", "Joyous", "Juicy", "Jumbo", "Jumpy", "Junior", "Just",
    "Keen", "Key", "Kind", "Kindly", "Kingly", "Knobbly", "Knotty", "Lame", "Lanky", "Large", "Last", "Late",
    "Lavish", "Lawful", "Lazy", "Leafy", "Lean", "Learned", "Left", "Legal", "Lemon", "Level", "Light",
    "Likely", "Lilac", "Limber", "Limp", "Linear", "Liquid", "Lively", "Livid", "Local", "Lofty", "Lone",
    "Lonely", "Long", "Loose", "Loud", "Lousy", "Lovely", "Loving", "Low", "Loyal", "Lucid", "Lucky", "Lumpy",
    "Lunar", "Lush", "Mad", "Magic", "Magnetic", "Main", "Major", "Mammoth", "Marble", "Mature", "Meager",
    "Mean", "Measly", "Meaty", "Medium", "Meek", "Mellow", "Merry", "Messy", "Metal", "Mighty", "Mild", "Milky",
    "Mini", "Minor", "Minty", "Misty", "Mixed", "Modern", "Modest", "Moist", "Molten", "Moody", "Mossy",
    "Muddy", "Muffled", "Murky", "Mushy", "Musty", "Mute", "Mutual", "Naive", "Narrow", "Nasty", "Native",
    "Natural", "Naughty", "Near", "Neat", "Needy", "Nervous", "New", "Next", "Nice", "Nifty", "Nimble", "Nippy",
    "Noble", "Noisy", "Normal", "Nosy", "Notable", "Novel", "Numb", "Nutty", "Obedient", "Oblong", "Oceanic",
    "Odd", "Oily", "Okay", "Old", "Olive", "Only", "Open", "Optimal", "Orange", "Orderly", "Organic", "Ornate",
    "Other", "Outer", "Oval", "Overdue", "Owlish", "Pale", "Paltry", "Paper", "Parched", "Partial", "Past",
    "Patient", "Peaceful", "Peachy", "Pearly", "Peppery", "Perfect", "Perky", "Pesky", "Petite", "Petty",
    "Phony", "Pink", "Pious", "Placid", "Plain", "Plastic", "Playful", "Pleasant", "Plucky", "Plump", "Plush",
    "Pointed", "Polar", "Polished", "Polite", "Poor", "Portly", "Posh", "Potent", "Precious", "Pretty",
    "Prickly", "Prim", "Primal", "Prime", "Private", "Prized", "Prompt", "Proper", "Proud", "Prudent", "Puffy",
    "Pure", "Purple", "Pushy", "Puzzled", "Quaint", "Queasy", "Quick", "Quiet", "Quirky", "Rabid", "Racy",
    "Radiant", "Ragged", "Rainy", "Rapid", "Rare", "Rash", "Raspy", "Raw", "Ready", "Real", "Rear", "Regal",
    "Remote", "Restful", "Rich", "Rigid", "Ripe", "Risky", "Ritzy", "Rival", "Roasted", "Robust", "Rocky",
    "Rosy", "Rotten", "Rough", "Round", "Royal", "Ruby", "Ruddy", "Rude", "Rugged", "Runny", "Rural", "Rustic",
    "Rusty", "Sad", "Safe", "Salty", "Same", "Sandy", "Sane", "Sassy", "Savage", "Scaly", "Scarce", "Scared",
    "Scary", "Scenic", "Scented", "Secret", "Secure", "Serene", "Severe", "Shabby", "Shady", "Shaggy", "Shaky",
    "Shallow", "Sharp", "Sheer", "Shiny", "Short", "Showy", "Shrill", "Shy", "Silent", "Silky", "Silly",
    "Silver", "Simple", "Sincere", "Single", "Sizzling", "Skinny", "Sleek", "Sleepy", "Slender", "Slick",
    "Slim", "Slimy", "Slow", "Small", "Smart", "Smoggy", "Smoky", "Smooth", "Smug", "Snappy", "Sneaky", "Snowy",
    "Snug", "Soapy", "Sober", "Soft", "Soggy", "Solar", "Solemn", "Solid", "Somber", "Sonic", "Sore", "Sour",
    "Spare", "Sparkly", "Speedy", "Spicy", "Spiffy", "Spiky", "Spiral", "Splendid", "Spongy", "Spooky",
    "Sporty", "Spotty", "Springy", "Square", "Squeaky", "Stable", "Stale", "Stark", "Starry", "Steady",
    "Steamy", "Steel", "Steep", "Sticky", "Stiff", "Still", "Stocky", "Stoic", "Stormy", "Stout", "Strange",
    "Strict", "Striped", "Strong", "Stubby", "Stuffy", "Sturdy", "Subtle", "Sudden", "Sugary", "Sulky", "Sunny",
    "Super", "Superb", "Supple", "Sure", "Svelte", "Sweaty", "Sweet", "Swift", "Swollen", "Tall", "Tame",
    "Tangy", "Tart", "Tasty", "Taut", "Teal", "Tender", "Tense", "Tepid", "Terse", "Thick", "Thin", "Thirsty",
    "Thorny", "Thrifty", "Tidy", "Tight", "Timely", "Tinny", "Tiny", "Tired", "Toasty", "Topaz", "Torrid",
    "Tough", "Toxic", "Tragic", "Tranquil", "Tricky", "Trim", "Trite", "True", "Trusty", "Tubby", "Twin",
    "Twisted", "Ugly", "Ultimate", "Ultra", "Unique", "Unkempt", "Unruly", "Upbeat", "Upper", "Upright",
    "Upset", "Urban", "Urgent", "Useful", "Usual", "Utter", "Vacant", "Vague", "Vain", "Valiant", "Valid",
    "Vapid", "Vast", "Velvet", "Vibrant", "Vicious", "Vigilant", "Violet", "Virtual", "Visible", "Vital",
    "Vivid", "Vocal", "Volcanic", "Wacky", "Warm", "Wary", "Watery", "Wavy", "Waxy", "Weak", "Wealthy", "Weary",
    "Weekly", "Weird", "Wet", "Whiny", "White", "Whole", "Wicked", "Wide", "Wild", "Willing", "Windy", "Winged",
    "Wintry", "Wiry", "Wise", "Witty", "Wobbly", "Woeful", "Wooden", "Woolly", "Woozy", "Wordy", "Worn",
    "Worried", "Woven", "Wry", "Yawning", "Yearly", "Yellow", "Young", "Youthful", "Yummy", "Zany", "Zealous",
    "Zen", "Zesty",
};

// 193 everyday objects and foods, alphabetical.
constexpr std::array<std::string_view, 193> OBJECTS = {
    "Apron", "Bacon", "Bagel", "Balloon", "Banana", "Basket", "Beacon", "Bell", "Bicycle", "Biscuit", "Blanket",
    "Blender", "Boot", "Bottle", "Bowl", "Bread", "Brick", "Broom", "Brush", "Bucket", "Butter", "Button",
    "Cabbage", "Cactus", "Cake", "Camera", "Candle", "Carpet", "Carrot", "Chair", "Cheese", "Cherry", "Chutney",
    "Clock", "Coffee", "Compass", "Cookie", "Crayon", "Crumpet", "Cup", "Curtain", "Cushion", "Daisy", "Desk",
    "Donut", "Doughnut", "Drum", "Egg", "Envelope", "Eraser", "Fan", "Feather", "Fiddle", "Flute", "Fork",
    "Funnel", "Garlic", "Glove", "Grape", "Gravy", "Guitar", "Hammer", "Hammock", "Hat", "Helmet", "Honey",
    "Jacket", "Jam", "Jar", "Kazoo", "Kettle", "Key", "Kite", "Ladder", "Ladle", "Lamp", "Lantern", "Lemon",
    "Lentil", "Lettuce", "Lime", "Locket", "Lollipop", "Mango", "Marble", "Marmalade", "Melon", "Mirror",
    "Mitten", "Moccasin", "Muffin", "Mug", "Napkin", "Needle", "Noodle", "Nut", "Nutmeg", "Oatmeal", "Olive",
    "Onion", "Orange", "Oven", "Paddle", "Pancake", "Parcel", "Parsnip", "Pasta", "Pastry", "Peach", "Peanut",
    "Pear", "Pebble", "Pencil", "Pepper", "Pickle", "Pie", "Pillow", "Pinecone", "Pizza", "Plate", "Plum",
    "Pocket", "Popcorn", "Potato", "Pretzel", "Pudding", "Pumpkin", "Quiche", "Quilt", "Radio", "Radish",
    "Raisin", "Rake", "Ribbon", "Rice", "Rocket", "Ruler", "Saddle", "Salad", "Salt", "Sandal", "Satchel",
    "Saucer", "Sausage", "Scarf", "Scone", "Shovel", "Sieve", "Skillet", "Slipper", "Soap", "Sock", "Sofa",
    "Soup", "Spatula", "Sponge", "Spoon", "Stapler", "Stool", "Strudel", "Sugar", "Sweater", "Table", "Teacup",
    "Teapot", "Thimble", "Tinsel", "Toast", "Toaster", "Tomato", "Towel", "Trowel", "Trumpet", "Tuba", "Tulip",
    "Tuna", "Turnip", "Umbrella", "Vase", "Violin", "Waffle", "Wagon", "Wallet", "Walnut", "Whisk", "Whistle",
    "Window", "Wok", "Wrench", "Yarn", "Yogurt", "Yoyo", "Zipper",
};

}  // namespace

// The span covers all 824 slots of the array and points into static storage, so it stays valid for
// the whole run. With 193 objects, names::name can form 824 × 193 = 159,032 pairs.
std::span<const std::string_view> adjectives() { return ADJECTIVES; }
// Like adjectives(), this points into static storage, and its size of 193 is the modulus
// names::name uses to pick the object word.
std::span<const std::string_view> objects() { return OBJECTS; }

}  // namespace skeinframe::names
